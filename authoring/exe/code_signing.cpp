/*
 * Signs an executable held in memory by running an outside signer on files in a temporary folder:
 * unsigned.exe goes in, signed.exe comes out, and a log keeps what the signer said. The signer's
 * word is not enough: its output is read back and must hold a signature whose digest matches the
 * file. When that last check fails, out is left empty and error says why.
 */
#include "authoring/exe/code_signing.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "authoring/base/file_io.h"
#include "authoring/base/run_program.h"
#include "authoring/base/temporary_folder.h"
#include "authoring/exe/authenticode.h"
#include "authoring/exe/certificate_table.h"
#include "authoring/exe/code_signing_system.h"
#include "authoring/exe/tool_path.h"

namespace {

// Signing takes osslsigncode a moment; far longer means it is stuck (on a prompt, say).
constexpr int kSigningSeconds = 120;

// A failed read is not reported, since the text merely adds detail to another error. Line ends are
// trimmed because it is put at the end of a message.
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
    // Checked before anything is written or run, so a mistyped path gets a message of its own.
    // Passing ec makes the call report failure as false instead of throwing.
    if (!std::filesystem::is_regular_file(std::filesystem::u8path(key.certificate), ec)) {
        error = "cannot read the certificate " + key.certificate;
        return false;
    }
    if (!key.passwordFile.empty() &&
        !std::filesystem::is_regular_file(std::filesystem::u8path(key.passwordFile), ec)) {
        error = "cannot read the password file " + key.passwordFile;
        return false;
    }
    // Lives until the function returns, because the input, the output and the log all lie in it
    // and are read to the very end.
    TemporaryFolder folder;
    if (!folder.make("zibel-sign-", error))
        return false;
    const std::filesystem::path input = folder.path / "unsigned.exe";
    const std::filesystem::path output = folder.path / "signed.exe";
    const std::filesystem::path log = folder.path / "osslsigncode.log";
    if (!writeFileAtomically(input.u8string(), exe, error))
        return false;

    // The password reaches osslsigncode by its file's name, or on its standard input (which has
    // a name of its own on each system). Without either, the certificate is taken to have no
    // password. osslsigncode does not inherit the variable that holds it, nor sees it anywhere
    // but on its input.
    const char* fromEnvironment = std::getenv(kSignPasswordVariable);
    std::vector<std::string> args = {"sign", "-pkcs12", key.certificate};
    RunInput given;
    given.withoutVariables.push_back(kSignPasswordVariable);
    // A password file takes precedence over the environment variable when both are given.
    if (!key.passwordFile.empty()) {
        args.insert(args.end(), {"-readpass", key.passwordFile});
    } else if (fromEnvironment) {
        args.insert(args.end(), {"-readpass", passwordFromStandardInput()});
        given.standardInput = fromEnvironment;
    }
    args.insert(args.end(), {"-h", "sha256", "-in", input.u8string(), "-out", output.u8string()});
    const RunResult ran =
        runProgram(programBesideTool(signerName()), args, log.u8string(), kSigningSeconds, given);
    // These two outcomes are handled before the general failure below, as they have clearer
    // explanations than the log could give.
    if (ran.outcome == RunOutcome::kNotFound) {
        error = std::string("cannot run ") + signerName() + " (is it installed?)";
        return false;
    }
    if (ran.outcome == RunOutcome::kTimedOut) {
        error = std::string(signerName()) + " did not finish within " +
                std::to_string(kSigningSeconds) + " seconds";
        return false;
    }
    // An exit code of 0 does not settle it: the output file must exist as well.
    if (ran.outcome != RunOutcome::kExited || ran.exitCode != 0 ||
        !std::filesystem::is_regular_file(output, ec)) {
        // What the signer said is added after a colon; with an empty log the message ends without
        // one.
        const std::string said = fileText(log);
        error = std::string(signerName()) + " could not sign the quiz" +
                (said.empty() ? std::string() : ": " + said);
        return false;
    }
    if (!readWholeFile(output.u8string(), out, error))
        return false;

    PeSignature signature;
    // readSignature also succeeds on an unsigned image, so present has to be tested too.
    if (!readSignature(out.data(), out.size(), signature, error) || !signature.present) {
        out.clear();
        error = std::string(signerName()) + " wrote no signature";
        return false;
    }
    // Recomputes the digest from the bytes just read, so an output that does not match its own
    // signature is refused here and never reaches the caller.
    const SignatureReport report = inspectSignature(out, signature);
    if (!report.problem.empty()) {
        out.clear();
        error = "the signed quiz does not read back: " + report.problem;
        return false;
    }
    return true;
}
