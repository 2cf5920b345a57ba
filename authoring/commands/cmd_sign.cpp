// zibel sign: signs a built quiz with Authenticode, replacing any signature it had.
#include <cstdio>
#include <string>
#include <vector>

#include "authoring/base/file_io.h"
#include "authoring/commands/command_line.h"
#include "authoring/commands/commands.h"
#include "authoring/exe/code_signing.h"
#include "authoring/exe/certificate_table.h"

namespace {

const char kUsage[] =
    "usage: zibel sign QUIZ.exe --cert CERT.pfx [--password-file FILE] [-o OUT.exe]\n"
    "\n"
    "Signs QUIZ.exe with Authenticode, through osslsigncode, so that Windows names the owner of\n"
    "the certificate CERT.pfx as its publisher. A signature the quiz had is replaced. QUIZ.exe is\n"
    "rewritten in place, or left alone and the signed quiz written to OUT.exe; it appears whole\n"
    "or not at all.\n"
    "\n"
    "  --cert CERT.pfx        the certificate and its private key (PKCS#12)\n"
    "  --password-file FILE   the certificate's password, on the file's first line; without it\n"
    "                         the password is taken from ZIBEL_SIGN_PASSWORD, if set\n"
    "  -o, --output OUT.exe   write the signed quiz to OUT.exe\n"
    "\n"
    "The password is never taken on the command line. Sign last: changing a resource afterwards\n"
    "(zibel set-resource) takes the signature off.\n";

}  // namespace

int runSignCommand(int argc, char** argv)
{
    CommandLine args("sign", kUsage);
    SigningKey key;
    std::string output;
    args.option("--cert", &key.certificate, "a certificate file (.pfx)");
    args.option("--password-file", &key.passwordFile, "a file name");
    args.option("-o,--output", &output, "a file name");
    if (const int status = args.parse(argc, argv); status >= 0)
        return status;
    if (args.positional().size() != 1)
        return args.misuse("give exactly one quiz executable");
    if (key.certificate.empty())
        return args.misuse("give the certificate with --cert CERT.pfx");
    const std::string& exePath = args.positional()[0];

    std::vector<unsigned char> exe, bare, signedExe;
    std::string why;
    if (!readWholeFile(exePath, exe, why)) {
        std::fprintf(stderr, "zibel sign: %s\n", why.c_str());
        return 1;
    }
    if (!dropSignature(exe, bare, why)) {
        std::fprintf(stderr, "zibel sign: %s: %s\n", exePath.c_str(), why.c_str());
        return 1;
    }
    if (!signExecutable(bare, key, signedExe, why)) {
        std::fprintf(stderr, "zibel sign: %s\n", why.c_str());
        return 1;
    }
    const std::string outPath = output.empty() ? exePath : output;
    if (!writeFileAtomically(outPath, signedExe, why)) {
        std::fprintf(stderr, "zibel sign: %s\n", why.c_str());
        return 1;
    }
    std::printf("signed %s\n", outPath.c_str());
    return 0;
}
