// The counterpart of RunRailmine(), which runs a game to its end: the game
// here runs while the test goes on. Native only, as every test that starts
// the program is (the browser build has no processes to start).
#include "support/RunningGame.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "support/RunRailmine.h"

// Starts the game with its input on a pipe and its output in files, which can be read at any time
// and do not block the game when nobody reads them.
RunningGame::RunningGame(const std::vector<std::string>& args) {
    std::string pattern = (std::filesystem::temp_directory_path() / "railmine-game-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder for the game's output");
    m_folder = pattern;
    m_out = m_folder + "/out";
    m_err = m_folder + "/err";
    int pipeEnds[2];
    // Close-on-exec keeps the pipe's own ends out of the game; the copy dup2 makes as its standard
    // input stays open. If the game held the writing end too, closing ours would not end its
    // input.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) throw std::runtime_error("no pipe for the game's input");
    std::vector<std::string> words{RAILMINE_EXE};
    words.insert(words.end(), args.begin(), args.end());
    // The pointers lead into `words`, so they are taken only once it is complete. This is done
    // before the fork, which leaves the child nothing but system calls.
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    m_pid = ::fork();
    if (m_pid == 0) {
        const int out = ::open(m_out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(m_err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // The child leaves by _exit, so it does not run the test program's exit handlers or flush
        // its buffers a second time.
        if (out < 0 || err < 0 || ::dup2(pipeEnds[0], 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(127);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipeEnds[0]);
    m_input = pipeEnds[1];
    if (m_pid < 0) throw std::runtime_error("cannot start the game");
}

// A game still running is killed and then waited for, so that no zombie process stays behind and
// its folder is removed only after it has ended.
RunningGame::~RunningGame() {
    if (m_input >= 0) ::close(m_input);
    if (!m_ended && m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        Wait();
    }
    std::error_code ec;
    std::filesystem::remove_all(m_folder, ec);
}

void RunningGame::Send(const std::string& text) {
    // A game that has ended takes no more input; what it did is the test's to check.
    const struct sigaction ignore = {};
    // Writing to a pipe without a reader raises SIGPIPE, which by default would end the test
    // program. While it is ignored, write fails instead and the loop stops; the earlier handling
    // is put back afterwards.
    struct sigaction old = {};
    struct sigaction quiet = ignore;
    quiet.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &quiet, &old);
    for (size_t done = 0; done < text.size();) {
        const ssize_t written = ::write(m_input, text.data() + done, text.size() - done);
        if (written <= 0) break;
        // A pipe may take only part of the text, so the next write goes on from there.
        done += static_cast<size_t>(written);
    }
    ::sigaction(SIGPIPE, &old, nullptr);
}

void RunningGame::CloseInput() {
    if (m_input >= 0) ::close(m_input);
    // Marks the input as closed, so the destructor does not close the same number again.
    m_input = -1;
}

// Gives complete lines only: "a\nb" yields just "a", because the game may still be writing the
// rest.
std::vector<std::string> RunningGame::Lines() const {
    const std::string text = ReadFile(m_out);
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// Returns false only if the game ends with fewer lines. There is no time limit: a game that runs
// on without printing keeps the test waiting.
bool RunningGame::WaitForLines(size_t count) {
    for (;;) {
        if (Lines().size() >= count) return true;
        if (m_ended) return false;
        int status = 0;
        // WNOHANG returns at once, with 0 while the game runs. Getting the pid back means it has
        // been reaped, so its status must be kept now.
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_ended = true;
            m_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            continue;  // what it printed before it ended
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

void RunningGame::Kill(int signal) {
    // Once the game is reaped, the system may give its pid to another process, so no signal is
    // sent then.
    if (!m_ended) ::kill(m_pid, signal);
}

// A process can be reaped once, so later calls return the stored status. A wait interrupted by a
// signal starts again.
int RunningGame::Wait() {
    if (m_ended) return m_status;
    int status = 0;
    while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    m_ended = true;
    m_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return m_status;
}

std::string RunningGame::Errors() const { return ReadFile(m_err); }
