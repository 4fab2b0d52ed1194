// The start script, run as a child process with the programs of this build (-b), against the
// stand-in server or a peer that never answers.

#include "child_process.h"
#include "standin_server.h"
#include "udp_peer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using Strings = std::vector<std::string>;

// Long enough for eleven agents started one after another on a loaded machine, and for each
// to give up on a silent server after its own two attempts.
constexpr Child_Process::Milliseconds script_patience = 90s;

Strings script_arguments(const Strings& options) {
    Strings arguments{START_SCRIPT_PATH};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return arguments;
}

// The folder of this build's programs, named from the test's working folder, as a user in
// another folder than the script's would name it.
std::string relative_bin_dir() {
    return std::filesystem::relative(BIN_DIR, std::filesystem::current_path()).string();
}

// The body commands that reached the stand-in from the client-th registration, in order.
Strings body_commands(const Standin_Server& server, int client) {
    return body_commands_at(server.received(), server.client_port(client));
}

// The test's own search path.
std::string test_path() { return ::getenv("PATH") ? ::getenv("PATH") : ""; }

// A new folder under /tmp; removed with everything in it.
class Temporary_Folder {
public:
    explicit Temporary_Folder(const std::string& name) {
        std::string pattern = "/tmp/" + name + ".XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        folder = pattern;
    }
    ~Temporary_Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    Temporary_Folder(const Temporary_Folder&) = delete;
    Temporary_Folder& operator=(const Temporary_Folder&) = delete;

    const std::string& path() const { return folder; }

private:
    std::string folder;
};

// A folder holding only the player program.
class Player_Only_Folder : public Temporary_Folder {
public:
    Player_Only_Folder() : Temporary_Folder("player_only") {
        if (::symlink(PLAYER_PATH, (path() + "/player").c_str()) == -1) {
            throw std::runtime_error("symlink failed");
        }
    }
};

// A copy of the start script in proj/ of a folder of its own, run from that folder with the
// tools of the test's choosing in tools/.
class Script_Copy : public Temporary_Folder {
public:
    Script_Copy() : Temporary_Folder("start_script") {
        std::filesystem::create_directory(path() + "/proj");
        std::filesystem::create_directory(path() + "/tools");
        std::filesystem::copy_file(START_SCRIPT_PATH, path() + "/proj/start.sh");
    }

    // A link in tools/ to the program of that name on the test's own path.
    void link_tool(const std::string& name) {
        const std::string search = test_path();
        for (std::size_t start = 0; start <= search.size();) {
            const std::size_t end = std::min(search.find(':', start), search.size());
            const std::string candidate = search.substr(start, end - start) + "/" + name;
            if (::access(candidate.c_str(), X_OK) == 0) {
                std::filesystem::create_symlink(candidate, path() + "/tools/" + name);
                return;
            }
            start = end + 1;
        }
        throw std::runtime_error("no " + name + " on the path");
    }

    // tools/ first, then the test's own path.
    std::string tools_before_path() const { return path() + "/tools:" + test_path(); }

    // A shell script in tools/.
    void write_tool(const std::string& name, const std::string& text) {
        const std::string tool = path() + "/tools/" + name;
        std::FILE* file = std::fopen(tool.c_str(), "w");
        if (file == nullptr) {
            throw std::runtime_error("cannot write " + tool);
        }
        std::fputs(("#!/bin/sh\n" + text + "\n").c_str(), file);
        std::fclose(file);
        std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
    }

    // "bash proj/start.sh options" from the folder, with these PATH and CDPATH.
    Child_Process run(const std::string& search, const std::string& cdpath,
                      const Strings& options) {
        Strings arguments{"/bin/sh",
                          "-c",
                          "cd \"$1\" && export PATH=\"$2\" CDPATH=\"$3\" && shift 3 && "
                          "exec /bin/bash proj/start.sh \"$@\"",
                          "sh",
                          path(),
                          search,
                          cdpath};
        arguments.insert(arguments.end(), options.begin(), options.end());
        return Child_Process(arguments);
    }
};

}  // namespace

TEST(Start_Script, NamesTheMissingBuildToolsInOneLineBeforeItBuilds) {
    Script_Copy copy;
    copy.link_tool("dirname");
    Child_Process script = copy.run(copy.path() + "/tools", "", {"-p", "7999"});
    const std::optional<int> status = script.wait_for_exit(script_patience);
    ASSERT_TRUE(status);
    EXPECT_EQ(described_status(*status), "exit 1");
    EXPECT_EQ(script.output(), "");
    EXPECT_EQ(script.error_output(),
              "start.sh: cannot build the release programs without cmake g++ make flock; install "
              "them (Debian packages cmake, g++, make, util-linux) or give -b bin_dir\n");
}

TEST(Start_Script, BuildsInItsOwnFolderWhateverCdpathHolds) {
    // With CDPATH set, cd prints the folder it found: a script that takes cd's output for its
    // folder gets two lines. The build here is a cmake that fails with what it was given.
    Script_Copy copy;
    copy.write_tool("cmake", "echo cmake \"$@\"; exit 1");
    Child_Process script = copy.run(copy.tools_before_path(), ".:/tmp", {"-p", "7999"});
    const std::optional<int> status = script.wait_for_exit(script_patience);
    ASSERT_TRUE(status);
    EXPECT_EQ(described_status(*status), "exit 1");
    EXPECT_EQ(script.output(), "start.sh: building the release programs in build/release ...\n");
    const std::string project = copy.path() + "/proj";
    EXPECT_EQ(script.error_output(),
              "start.sh: the build failed; the end of build/release/build.log:\n"
              "cmake -S " +
                  project + " -B " + project +
                  "/build/release -DCMAKE_BUILD_TYPE=Release -DSOCCER_BUILD_TESTS=OFF\n");
}

TEST(Start_Script, SaysItWaitsWhileAnotherStartScriptBuilds) {
    // The test holds the build lock, as a start script that builds does.
    Script_Copy copy;
    copy.write_tool("cmake", "exit 1");
    const std::string build = copy.path() + "/proj/build/release";
    std::filesystem::create_directories(build);
    const int lock = ::open((build + "/start.lock").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_NE(lock, -1);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    Child_Process script = copy.run(copy.tools_before_path(), "", {"-p", "7999"});
    const std::string waiting = "start.sh: waiting for the build of another start.sh ...\n";
    ASSERT_TRUE(script.wait_for_output(waiting, script_patience));
    EXPECT_EQ(script.output(), waiting);
    ::close(lock);
    const std::optional<int> status = script.wait_for_exit(script_patience);
    ASSERT_TRUE(status);
    EXPECT_EQ(described_status(*status), "exit 1");
    EXPECT_EQ(script.output(),
              waiting + "start.sh: building the release programs in build/release ...\n");
}

TEST(Start_Script, BadCommandLinesEndWithOneLineBeforeAnyAgentStarts) {
    const std::string team_rule = "1 to 15 letters, digits or + , - . / : ; < = > ? @ [ \\ ] ^ _\n";
    const Player_Only_Folder player_only;
    const struct {
        Strings options;
        std::string error;
    } cases[] = {
        {{"-t", "Has Blank"},
         "start.sh: the server takes no team name \"Has Blank\": " + team_rule},
        {{"-t", "Abcdefghijklmnop"},
         "start.sh: the server takes no team name \"Abcdefghijklmnop\": " + team_rule},
        {{"-t", "(x)"}, "start.sh: the server takes no team name \"(x)\": " + team_rule},
        {{"-p", "abc"}, "start.sh: bad server port \"abc\": a number from 1 to 65535\n"},
        {{"-p", "70000"}, "start.sh: bad server port \"70000\": a number from 1 to 65535\n"},
        {{"-c", "-p", "65534"}, "start.sh: bad server port \"65534\" with -c: at most 65533\n"},
        {{"-b", "no_such_folder"}, "start.sh: no folder no_such_folder\n"},
        {{"-b", player_only.path()}, "start.sh: no goalie program in " + player_only.path() + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        Strings options = c.options;
        if (options.front() != "-b") {
            options.insert(options.end(), {"-b", BIN_DIR});
        }
        Child_Process script(script_arguments(options));
        const std::optional<int> status = script.wait_for_exit(script_patience);
        ASSERT_TRUE(status);
        EXPECT_EQ(described_status(*status), "exit 1");
        EXPECT_EQ(script.output(), "");
        EXPECT_EQ(script.error_output(), c.error);
    }
}

TEST(Start_Script, EndsWithOneLineNamingHostAndPortWhenNoServerAnswers) {
    const UDP_Peer silent;
    const std::string port = std::to_string(silent.port());
    Child_Process script(script_arguments({"-h", "127.0.0.1", "-p", port, "-b", BIN_DIR}));
    const std::optional<int> status = script.wait_for_exit(script_patience);
    ASSERT_TRUE(status);
    EXPECT_EQ(described_status(*status), "exit 1");
    EXPECT_EQ(script.output(), "");
    // After the agents' own lines, which say that they gave up.
    const std::string last_line =
        "start.sh: team Tolvane could not register with the soccer server at 127.0.0.1:" + port +
        "\n";
    const std::string& error = script.error_output();
    ASSERT_GE(error.size(), last_line.size()) << error;
    EXPECT_EQ(error.substr(error.size() - last_line.size()), last_line) << error;
    EXPECT_NE(error.find("init failed.\n"), std::string::npos) << error;
}

TEST(Start_Script, SaysOnceTheWholeSideHasRegistered) {
    Standin_Server server;
    server.start_cycles();
    const std::string port = std::to_string(server.port());
    Child_Process script(
        script_arguments({"-h", "127.0.0.1", "-p", port, "-t", "Capa", "-b", BIN_DIR}));
    const std::string line =
        "start.sh: team Capa registered 11 players with 127.0.0.1:" + port + "\n";
    ASSERT_TRUE(script.wait_for_output(line, script_patience)) << script.error_output();
    EXPECT_EQ(server.client_count(), 11);

    script.send_signal(SIGINT);
    ASSERT_TRUE(script.wait_for_exit(script_patience));
    EXPECT_EQ(script.output(), line);
    EXPECT_EQ(script.error_output(), "");
}

TEST(Start_Script, AWholeSideMovesToItsKickOffPlacesAndThenTurnsWithTheGoalieInGoal) {
    Standin_Server::Options options;
    options.stepped = true;
    // An agent that chose the narrow low view (a see 15 to 20 ms after its body state) ends
    // each cycle only with the next body state, a step later than the wait below allows for.
    // With the see first, its delay runs from the body state of the step before, at least the
    // pause below: an agent keeps taking every see.
    options.see_first = true;
    constexpr Standin_Server::Milliseconds pause_between_steps = 25ms;
    Standin_Server server(options);
    Child_Process side(script_arguments(
        {"-h", "127.0.0.1", "-p", std::to_string(server.port()), "-b", relative_bin_dir()}));
    // Every player has registered and ended its set-up with the ear request.
    // Eleven processes start one after another: generous for a loaded machine.
    ASSERT_TRUE(server.wait_for("(ear ", 90s, 10)) << side.error_output();
    ASSERT_EQ(server.client_count(), 11);

    // Each cycle waits for every player's body command of the cycle before the next one.
    constexpr int steps = 3;
    for (int step = 1; step <= steps; ++step) {
        if (step > 1) {
            std::this_thread::sleep_for(pause_between_steps);
        }
        server.step();
        for (int client = 0; client < 11; ++client) {
            SCOPED_TRACE(client);
            bool answered = false;
            for (int wait = 0; wait < 300 && !answered; ++wait) {
                answered = static_cast<int>(body_commands(server, client).size()) >= step;
                if (!answered) {
                    server.wait_for_count(server.received().size() + 1, 100ms);
                }
            }
            ASSERT_TRUE(answered) << side.error_output();
        }
    }

    // The goalie program registers first, as the goalkeeper, and walks from where the
    // stand-in's sight places him, (-3, -37), to the front of our goal in four equal steps.
    const std::vector<Standin_Server::Datagram> received = server.received();
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.front().text(), "(init Tolvane (version 8.05) (goalie))\n");
    EXPECT_EQ(body_commands(server, 0),
              (Strings{"(move -14.75 -27.75)\n", "(move -26.5 -18.5)\n", "(move -38.25 -9.25)\n"}));
    struct Place {
        double x;
        double y;
    };
    // The field players, numbers 2 to 11.
    const Place places[10] = {{-34, -13.6},   {-34, 0},       {-34, 13.6}, {-22.45, 8.5},
                              {-22.45, -8.5}, {-12.55, 22.1}, {-10.9, 0},  {-12.55, -22.1},
                              {-2.65, -8.5},  {-2.65, 8.5}};
    for (int client = 1; client < 11; ++client) {
        SCOPED_TRACE(client);
        const Strings bodies = body_commands(server, client);
        ASSERT_GE(bodies.size(), static_cast<std::size_t>(steps));
        // Uniform numbers follow the order of registration.
        const Place& place = places[client - 1];
        double x = 0.0;
        double y = 0.0;
        ASSERT_EQ(std::sscanf(bodies[0].c_str(), "(move %lf %lf)", &x, &y), 2) << bodies[0];
        EXPECT_NEAR(x, place.x, 0.01);
        EXPECT_NEAR(y, place.y, 0.01);
        for (std::size_t i = 1; i < bodies.size(); ++i) {
            EXPECT_EQ(bodies[i].rfind("(turn ", 0), 0u) << bodies[i];
        }
    }

    // As Ctrl-C does: every player says goodbye.
    side.send_signal(SIGINT);
    ASSERT_TRUE(side.wait_for_exit(script_patience));
    for (int client = 0; client < 11; ++client) {
        EXPECT_EQ(texts_at(server.received(), server.client_port(client)).back(), "(bye)\n");
    }
}
