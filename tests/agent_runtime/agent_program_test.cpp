#include "agent_runtime/agent_program.h"

#include "agent_runtime/soccer_option_analyzer.h"
#include "standin_server.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Runs the entry against the stand-in with a maker that has no top action, and ends the
// process with its status at once.
void run_without_top_action(const Standin_Server& server) {
    Soccer_Option_Analyzer options("Tolvane", false, false, "localhost", 6000, false, "", 0, 8, 5);
    std::vector<std::string> words{"player", "--host", "127.0.0.1", "--port",
                                   std::to_string(server.port())};
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    // _Exit: the stand-in's thread still runs in this process, so no static may be destroyed
    // under it.
    std::_Exit(agent_program::run(
        options, static_cast<int>(words.size()), argv.data(),
        [](const Field_Recog_Interface&) { return ref_count_ptr<Soccer_Action>(); }));
}

}  // namespace

TEST(Agent_Program, WithoutATopActionSaysSoAndEndsWithStatusOne) {
    // The child runs the whole test again, its own stand-in included: a plain fork would
    // leave it without the stand-in's thread.
    const std::string style = testing::FLAGS_gtest_death_test_style;
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    Standin_Server server;
    EXPECT_EXIT(run_without_top_action(server), testing::ExitedWithCode(1),
                "^Can't allocate action!!\n$");
    testing::FLAGS_gtest_death_test_style = style;
}
