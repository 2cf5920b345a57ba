// Stands in for osslsigncode.exe beside zibel.exe under Wine, which cannot wait for the Linux one.
// It checks that the files named after -pkcs12 and -readpass open, reads the password from its
// standard input for "-readpass -", and writes to the file after -out the one named by
// ZIBEL_STAND_IN_SIGNED (signed already by the real osslsigncode). Into ZIBEL_STAND_IN_LOG it
// writes each argument on a line, then "password: " and what it read, and whether it inherited
// ZIBEL_SIGN_PASSWORD.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool opens(const char* path)
{
    std::FILE* f = std::fopen(path, "rb");
    if (f)
        std::fclose(f);
    return f != nullptr;
}

}  // namespace

int main(int argc, char** argv)
{
    const char* logPath = std::getenv("ZIBEL_STAND_IN_LOG");
    const char* signedPath = std::getenv("ZIBEL_STAND_IN_SIGNED");
    std::FILE* log = logPath ? std::fopen(logPath, "ab") : nullptr;
    if (!log || !signedPath)
        return 3;
    std::string password, out;
    for (int i = 1; i < argc; ++i) {
        std::fprintf(log, "%s\n", argv[i]);
        const bool file =
            std::strcmp(argv[i], "-pkcs12") == 0 || std::strcmp(argv[i], "-readpass") == 0;
        if (i + 1 < argc && std::strcmp(argv[i], "-out") == 0)
            out = argv[i + 1];
        if (file && i + 1 < argc && std::strcmp(argv[i + 1], "-") == 0) {
            for (int c; (c = std::getchar()) != EOF;)
                password += static_cast<char>(c);
        } else if (file && (i + 1 >= argc || !opens(argv[i + 1]))) {
            std::fprintf(log, "cannot open %s\n", i + 1 < argc ? argv[i + 1] : "(nothing)");
            return 2;
        }
    }
    std::fprintf(log, "password: %s\ninherited: %s\n", password.c_str(),
                 std::getenv("ZIBEL_SIGN_PASSWORD") ? "yes" : "no");
    std::fclose(log);
    std::FILE* from = std::fopen(signedPath, "rb");
    std::FILE* to = out.empty() ? nullptr : std::fopen(out.c_str(), "wb");
    if (!from || !to)
        return 4;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, from)) > 0;)
        std::fwrite(buffer, 1, n, to);
    std::fclose(from);
    return std::fclose(to) == 0 ? 0 : 4;
}
