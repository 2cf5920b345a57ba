#include "authoring/exe/code_signing.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "authoring/base/file_io.h"
#include "authoring/base/temporary_folder.h"
#include "authoring/exe/authenticode.h"
#include "authoring/exe/certificate_table.h"
#include "authoring/exe/code_signing_system.h"
#include "authoring/exe/tool_path.h"

namespace {

std::string fileText(const std::filesystem::path& path)
{
    std::vector<unsigned char> bytes;
    std::string ignored;
    readWholeFile(path.u8string(), bytes, ignored);
    std::string text(bytes.begin(), bytes.end());
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

}  // namespace

bool signExecutable(const std::vector<unsigned char>& exe, const SigningKey& key,
                    std::vector<unsigned char>& out, std::string& error)
{
    out.clear();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(std::filesystem::u8path(key.certificate), ec)) {
        error = "cannot read the certificate " + key.certificate;
        return false;
    }
    if (!key.passwordFile.empty() &&
        !std::filesystem::is_regular_file(std::filesystem::u8path(key.passwordFile), ec)) {
        error = "cannot read the password file " + key.passwordFile;
        return false;
    }
    TemporaryFolder folder;
    if (!folder.make("zibel-sign-", error))
        return false;
    const std::filesystem::path input = folder.path / "unsigned.exe";
    const std::filesystem::path output = folder.path / "signed.exe";
    const std::filesystem::path log = folder.path / "osslsigncode.log";
    if (!writeFileAtomically(input.u8string(), exe, error))
        return false;

    // The password reaches osslsigncode by its file's name, or on its standard input.
    // Without either, the certificate is taken to have no password. The standard input
    // has a name of its own on each system (passwordFromStandardInput).
    const char* fromEnvironment = std::getenv(kSignPasswordVariable);
    std::string password;
    if (!key.passwordFile.empty())
        password = " -readpass " + shellQuoted(key.passwordFile);
    else if (fromEnvironment)
        password = std::string(" -readpass ") + passwordFromStandardInput();
    std::string command = shellQuoted(programBesideTool(signerName())) + " sign -pkcs12 " +
                          shellQuoted(key.certificate) + password + " -h sha256 -in " +
                          shellQuoted(input.u8string()) + " -out " +
                          shellQuoted(output.u8string()) + " >" + shellQuoted(log.u8string()) +
                          " 2>&1";
    bool started = false;
    const bool ran =
        runShellCommand(command,
                        key.passwordFile.empty() && fromEnvironment ? fromEnvironment : nullptr,
                        started);
    if (!started) {
        error = std::string("cannot run ") + signerName();
        return false;
    }
    if (!ran || !std::filesystem::is_regular_file(output, ec)) {
        const std::string said = fileText(log);
        error = std::string(signerName()) + " could not sign the quiz" +
                (said.empty() ? std::string(" (is it installed?)") : ": " + said);
        return false;
    }
    if (!readWholeFile(output.u8string(), out, error))
        return false;

    PeSignature signature;
    if (!readSignature(out.data(), out.size(), signature, error) || !signature.present) {
        out.clear();
        error = std::string(signerName()) + " wrote no signature";
        return false;
    }
    const SignatureReport report = inspectSignature(out, signature);
    if (!report.problem.empty()) {
        out.clear();
        error = "the signed quiz does not read back: " + report.problem;
        return false;
    }
    return true;
}
