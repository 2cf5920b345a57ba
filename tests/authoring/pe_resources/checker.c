/* A tiny Windows program that checks its own resources against a list stored among them.
 *
 * Resource "CHECK" 1 holds lines "MODE TYPE NAME LANGUAGE SIZE HASH": MODE is x (look up with
 * FindResourceExA in exactly LANGUAGE) or a (FindResourceA, any language); TYPE and NAME are
 * #number or a name; HASH is the 32-bit FNV-1a hash of the bytes, in hex. The program exits with 0
 * when every line holds, with 100 + the line number of the first one that does not, and with 99
 * when the list itself is missing. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

/* Its own address, exported: in an image loaded at another base than the one it was linked for,
 * it holds that address only if the loader applied the base relocations. */
__declspec(dllexport) void* checkerSelf = &checkerSelf;

static unsigned long fnv1a(const unsigned char* p, unsigned long n)
{
    unsigned long h = 2166136261u;
    unsigned long i;
    for (i = 0; i < n; ++i) {
        h ^= p[i];
        h = (h * 16777619u) & 0xFFFFFFFFu;
    }
    return h;
}

static LPCSTR nameOf(const char* text)
{
    if (text[0] == '#')
        return MAKEINTRESOURCEA(atoi(text + 1));
    return text;
}

static int checkLine(const char* line)
{
    char mode[4], type[64], name[64];
    unsigned language;
    unsigned long size, hash;
    HRSRC found;
    HGLOBAL loaded;
    const unsigned char* bytes;
    if (sscanf(line, "%3s %63s %63s %u %lu %lx", mode, type, name, &language, &size, &hash) != 6)
        return 0;
    if (mode[0] == 'x')
        found = FindResourceExA(NULL, nameOf(type), nameOf(name), (WORD)language);
    else
        found = FindResourceA(NULL, nameOf(name), nameOf(type));
    if (!found)
        return 0;
    if (SizeofResource(NULL, found) != size)
        return 0;
    loaded = LoadResource(NULL, found);
    bytes = (const unsigned char*)LockResource(loaded);
    if (size == 0)
        return hash == fnv1a(NULL, 0);
    return bytes && fnv1a(bytes, size) == hash;
}

int main(void)
{
    HRSRC list = FindResourceA(NULL, MAKEINTRESOURCEA(1), "CHECK");
    DWORD size;
    char* text;
    char* line;
    int number = 0;
    if (!list)
        return 99;
    size = SizeofResource(NULL, list);
    text = (char*)malloc(size + 1);
    memcpy(text, LockResource(LoadResource(NULL, list)), size);
    text[size] = 0;
    for (line = strtok(text, "\n"); line; line = strtok(NULL, "\n")) {
        ++number;
        if (!checkLine(line))
            return 100 + number;
    }
    return 0;
}
