#pragma once
// The railmine executable running beside a test: its standard input a pipe the
// test writes to, its output in files the test reads while it runs, so that a
// test can hold a game open, start another beside it, or kill it.

#include <sys/types.h>

#include <string>
#include <vector>

class RunningGame {
public:
    // Starts the program with `args`, one word each.
    explicit RunningGame(const std::vector<std::string>& args);
    // Kills the game if it still runs.
    ~RunningGame();
    RunningGame(const RunningGame&) = delete;
    RunningGame& operator=(const RunningGame&) = delete;

    pid_t pid() const { return m_pid; }
    // Writes to its standard input.
    void Send(const std::string& text);
    // Ends its standard input: a script read from it ends there.
    void CloseInput();
    // Whole lines of standard output so far.
    std::vector<std::string> Lines() const;
    // Waits, without a bound of time, for `count` whole lines of output, or for the game to end;
    // true once they are there.
    bool WaitForLines(size_t count);
    void Kill(int signal);
    // Waits for the end: the exit status, -1 when a signal ended it.
    int Wait();
    std::string Errors() const;

private:
    pid_t m_pid = -1;
    int m_input = -1;
    std::string m_folder, m_out, m_err;
    bool m_ended = false;
    int m_status = -1;
};
