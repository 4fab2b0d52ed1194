#pragma once

// A program run as a child process by a test, its standard output and error streams captured
// through pipes. Every wait has a time-out, and the destructor kills a child that still runs,
// so a failed test leaves no process behind.
//
// Use:
//   Child_Process agent({path, "--port", "6000"});
//   agent.wait_for_output("Game is Over", 5s);
//   agent.send_signal(SIGINT);
//   std::optional<int> status = agent.wait_for_exit(5s);   // as waitpid reports it
//   agent.output(); agent.error_output();

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

class Child_Process {
public:
    using Clock = std::chrono::steady_clock;
    using Milliseconds = std::chrono::milliseconds;

    // arguments[0] is the program's path. The child gets the test's environment, an empty
    // standard input, no blocked signals and the default action for every signal.
    explicit Child_Process(const std::vector<std::string>& arguments) {
        int output_pipe[2];
        int error_pipe[2];
        if (::pipe2(output_pipe, O_CLOEXEC) == -1) {
            throw std::runtime_error("Child_Process: pipe2 failed");
        }
        if (::pipe2(error_pipe, O_CLOEXEC) == -1) {
            ::close(output_pipe[0]);
            ::close(output_pipe[1]);
            throw std::runtime_error("Child_Process: pipe2 failed");
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, output_pipe[1], 1);
        posix_spawn_file_actions_adddup2(&actions, error_pipe[1], 2);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&attributes, &none);
        sigset_t all;
        sigfillset(&all);
        posix_spawnattr_setsigdefault(&attributes, &all);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

        std::vector<char*> argv;
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        const int failure =
            ::posix_spawn(&child, argv[0], &actions, &attributes, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        ::close(output_pipe[1]);
        ::close(error_pipe[1]);
        output_descriptor = output_pipe[0];
        error_descriptor = error_pipe[0];
        if (failure != 0) {
            close_pipes();
            throw std::runtime_error("Child_Process: cannot start " + arguments[0]);
        }
    }

    ~Child_Process() {
        // A pid of -1 would signal every process.
        if (!status && child > 0) {
            ::kill(child, SIGKILL);
            int ignored = 0;
            while (::waitpid(child, &ignored, 0) == -1 && errno == EINTR) {
            }
        }
        close_pipes();
    }

    Child_Process(const Child_Process&) = delete;
    Child_Process& operator=(const Child_Process&) = delete;

    pid_t pid() const { return child; }

    void send_signal(int number) {
        if (!status && child > 0) {
            ::kill(child, number);
        }
    }

    // The child's wait status once it has ended within timeout (its output read to the end),
    // or nothing while it still runs.
    std::optional<int> wait_for_exit(Milliseconds timeout) {
        const Clock::time_point deadline = Clock::now() + timeout;
        while (!status) {
            int reported = 0;
            if (::waitpid(child, &reported, WNOHANG) == child) {
                status = reported;
                break;
            }
            if (Clock::now() >= deadline) {
                return std::nullopt;
            }
            read_output(Milliseconds(10));
        }
        // The write ends closed with the child; whatever is left is in the pipes.
        const Clock::time_point drain_deadline = Clock::now() + Milliseconds(1000);
        while ((output_descriptor != -1 || error_descriptor != -1) &&
               Clock::now() < drain_deadline) {
            read_output(Milliseconds(10));
        }
        return status;
    }

    // Whether text has appeared on the standard output (or, with error_stream, the standard
    // error) stream within timeout.
    bool wait_for_output(const std::string& text, Milliseconds timeout, bool error_stream = false) {
        const Clock::time_point deadline = Clock::now() + timeout;
        const std::string& captured = error_stream ? error_text : output_text;
        while (captured.find(text) == std::string::npos) {
            const Clock::time_point now = Clock::now();
            if (now >= deadline || (output_descriptor == -1 && error_descriptor == -1)) {
                return false;
            }
            read_output(std::min(Milliseconds(10), std::chrono::duration_cast<Milliseconds>(
                                                       deadline - now + Milliseconds(1))));
        }
        return true;
    }

    // What the child has written so far (all of it once wait_for_exit has reported the end).
    const std::string& output() const { return output_text; }
    const std::string& error_output() const { return error_text; }

private:
    // Reads what is ready, waiting up to max_wait for something to come.
    void read_output(Milliseconds max_wait) {
        std::vector<pollfd> watched;
        for (const int descriptor : {output_descriptor, error_descriptor}) {
            if (descriptor != -1) {
                watched.push_back({descriptor, POLLIN, 0});
            }
        }
        if (watched.empty()) {
            return;
        }
        if (::poll(watched.data(), watched.size(), static_cast<int>(max_wait.count())) <= 0) {
            return;
        }
        for (const pollfd& p : watched) {
            if (p.revents == 0) {
                continue;
            }
            const bool is_output = p.fd == output_descriptor;
            char buffer[4096];
            const ssize_t count = ::read(p.fd, buffer, sizeof buffer);
            if (count > 0) {
                (is_output ? output_text : error_text).append(buffer, static_cast<size_t>(count));
            } else if (count == 0 || errno != EINTR) {
                ::close(p.fd);
                (is_output ? output_descriptor : error_descriptor) = -1;
            }
        }
    }

    void close_pipes() {
        for (int* descriptor : {&output_descriptor, &error_descriptor}) {
            if (*descriptor != -1) {
                ::close(*descriptor);
                *descriptor = -1;
            }
        }
    }

    pid_t child = -1;
    int output_descriptor = -1;
    int error_descriptor = -1;
    std::optional<int> status;
    std::string output_text;
    std::string error_text;
};

// A wait status as "exit N" or "signal N", for comparing in tests.
inline std::string described_status(int status) {
    if (WIFEXITED(status)) {
        return "exit " + std::to_string(WEXITSTATUS(status));
    }
    if (WIFSIGNALED(status)) {
        return "signal " + std::to_string(WTERMSIG(status));
    }
    return "status " + std::to_string(status);
}
