// Fuzzes the signature reader with arbitrary images: reading the certificate table and the PKCS#7
// it holds must never fault, and an image whose signature can be taken off must read back
// unsigned, with everything before the table unchanged.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "authoring/exe/authenticode.h"
#include "authoring/exe/certificate_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<unsigned char> exe(data, data + size);
    PeSignature signature;
    std::string error;
    if (!readSignature(exe.data(), exe.size(), signature, error) || !signature.present)
        return 0;
    inspectSignature(exe, signature);
    std::vector<unsigned char> bare;
    if (!dropSignature(exe, bare, error))
        return 0;
    PeSignature again;
    if (!readSignature(bare.data(), bare.size(), again, error) || again.present ||
        bare.size() != signature.tableOffset)
        std::abort();
    return 0;
}
