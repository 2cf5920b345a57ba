#include "authoring/exe/code_signing.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <system_error>

#include "authoring/base/file_io.h"
#include "authoring/exe/authenticode.h"
#include "authoring/exe/certificate_table.h"
#include "authoring/exe/code_signing_system.h"
#include "authoring/exe/tool_path.h"

namespace {

// osslsigncode beside the tool (as a Windows author may put it), else the one on the PATH.
std::string signerProgram()
{
    const std::string folder = toolFolder();
    if (!folder.empty()) {
        const std::filesystem::path beside = std::filesystem::path(folder) / signerName();
        std::error_code ec;
        if (std::filesystem::is_regular_file(beside, ec))
            return beside.string();
    }
    return signerName();
}

// A folder of its own in the system's temporary folder, removed with this object.
struct TemporaryFolder {
    std::filesystem::path path;
    bool make(std::string& error)
    {
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
        if (ec) {
            error = "no temporary folder to sign in: " + ec.message();
            return false;
        }
        std::random_device random;
        for (int attempt = 0; attempt < 20; ++attempt) {
            const std::filesystem::path candidate =
                base / ("zibel-sign-" + std::to_string(random()));
            if (std::filesystem::create_directory(candidate, ec)) {
                std::filesystem::permissions(candidate, std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::replace, ec);
                path = candidate;
                return true;
            }
        }
        error = "cannot make a temporary folder to sign in, in " + base.string();
        return false;
    }
    ~TemporaryFolder()
    {
        std::error_code ec;
        if (!path.empty())
            std::filesystem::remove_all(path, ec);
    }
};

std::string fileText(const std::filesystem::path& path)
{
    std::vector<unsigned char> bytes;
    std::string ignored;
    readWholeFile(path.string(), bytes, ignored);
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
    if (!std::filesystem::is_regular_file(key.certificate, ec)) {
        error = "cannot read the certificate " + key.certificate;
        return false;
    }
    if (!key.passwordFile.empty() && !std::filesystem::is_regular_file(key.passwordFile, ec)) {
        error = "cannot read the password file " + key.passwordFile;
        return false;
    }
    TemporaryFolder folder;
    if (!folder.make(error))
        return false;
    const std::filesystem::path input = folder.path / "unsigned.exe";
    const std::filesystem::path output = folder.path / "signed.exe";
    const std::filesystem::path log = folder.path / "osslsigncode.log";
    if (!writeFileAtomically(input.string(), exe, error))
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
    std::string command = shellQuoted(signerProgram()) + " sign -pkcs12 " +
                          shellQuoted(key.certificate) + password + " -h sha256 -in " +
                          shellQuoted(input.string()) + " -out " + shellQuoted(output.string()) +
                          " >" + shellQuoted(log.string()) + " 2>&1";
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
    if (!readWholeFile(output.string(), out, error))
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
