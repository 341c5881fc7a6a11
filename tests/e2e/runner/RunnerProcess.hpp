#pragma once
// Starts the built `lumirelle` as a child process with pipes on its standard streams, for tests
// that play it through its command line and its standard-input protocol.

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace e2e {

class RunnerProcess {
public:
    /// What a finished run left behind.
    struct Result {
        int exitCode = -1; ///< -1 when it had to be killed
        std::string out;
        std::string err;
    };

    /// The program under test.
    static std::string binary();
    /// A fresh empty folder under the system's temporary folder.
    static std::string makeTemporaryFolder();

    /// Starts the program with `args`; `unsetEnv` are removed from its environment and `setEnv`
    /// ("NAME=value") added.
    explicit RunnerProcess(const std::vector<std::string>& args,
                           const std::vector<std::string>& unsetEnv = {},
                           const std::vector<std::string>& setEnv = {});
    ~RunnerProcess();
    RunnerProcess(const RunnerProcess&) = delete;
    RunnerProcess& operator=(const RunnerProcess&) = delete;

    bool started() const { return pid_ > 0; }
    /// The child's process id while it runs (-1 before a start and after finish()).
    pid_t pid() const { return pid_; }
    bool send(const std::string& line);
    /// The next line of standard output; nullopt when the program ended or `timeoutMs` passed.
    std::optional<std::string> readLine(int timeoutMs = 30000);
    /// Sends a line and returns the one-line answer ("" when none came).
    std::string ask(const std::string& line);
    /// Closes its standard input, reads what is left and waits for the exit.
    Result finish(int timeoutMs = 30000);

    /// Runs to the end with `input` on standard input.
    static Result run(const std::vector<std::string>& args, const std::string& input = "",
                      const std::vector<std::string>& unsetEnv = {},
                      const std::vector<std::string>& setEnv = {});

private:
    /// Reads one chunk of the error pipe, which poll found ready, into the error text; false (and
    /// the pipe closed) at its end.
    bool readErrChunk();
    void drainErr();

    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    int err_ = -1;
    std::string outBuffer_;
    std::string errBuffer_;
    bool outEnded_ = false;
};

} // namespace e2e
