// The file a clip is written to before the embedded player opens it: its extension, chosen from
// the clip's first bytes, and its name.
#pragma once

#include <cstddef>

// "WAV", "AVI", "MP3", "MPG", "WMV" or "MID", from bytes 0, 1 and 8 of the clip. A byte past the
// end of the clip matches nothing, so a short clip still gets an extension.
const char* clipExtension(const unsigned char* clip, std::size_t size);

// Writes folder + "zibel" + resourceId + "." + extension into name (nameSize bytes with the
// terminating zero, cut to fit). Returns false when it had to be cut.
bool formatClipFileName(char* name, std::size_t nameSize, const char* folder, int resourceId,
                        const char* extension);
