#include "content/package_loader_win.h"

#include <climits>

#include "content/gdi.h"
#include "content/package_format.h"

#include "zibel_settings.h"

// The Win32 side of the loader: the resources of the module and the message boxes. The reading
// itself is content/quiz_reader.cpp; it deciphers copies, since the resource section of the image
// is read-only.

namespace {

void tell(void*, const char* message)
{
    MessageBoxA(nullptr, message, "Zibel", MB_OK);
}

// The package resource `id` as stored; no bytes when it is missing or empty.
StoredBytes patchResource(HMODULE module, int id)
{
    StoredBytes block{nullptr, 0};
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), kPackageResourceType);
    if (found == nullptr)
        return block;
    const DWORD size = SizeofResource(module, found);
    HGLOBAL loaded = LoadResource(module, found);
    const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (data == nullptr || size == 0)
        return block;
    block.bytes = static_cast<const unsigned char*>(data);
    // Far larger than any block the decoder takes, so cutting it keeps it refused.
    block.size = size > static_cast<DWORD>(INT_MAX) ? INT_MAX : static_cast<int>(size);
    return block;
}

}  // namespace

LoadOutcome loadPackageFrom(QuizState* state, HMODULE module, const unsigned char* builtInBlock,
                            int builtInBlockSize)
{
    const LoadOutcome outcome =
        readQuiz(state, StoredBytes{builtInBlock, builtInBlockSize},
                 patchResource(module, kPackageResourceId),
                 patchResource(module, kRewardCodesResourceId), &tell, nullptr);
    // The reader keeps the quiz colour only; the brush the board paints with is made here, in the
    // colour the record holds now, whatever the reading came to.
    deleteBrush(state->accentBrush);
    state->accentBrush = createSolidBrush(state->accentRed, state->accentGreen, state->accentBlue);
    return outcome;
}

void loadPackage(QuizState* state)
{
    loadPackageFrom(state, GetModuleHandleA(nullptr), kBuiltInBlock, kBuiltInBlockSize);
}
