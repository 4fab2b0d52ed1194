/*
 * Checks Option_Analyzer, which binds single letters and long names to descriptors that parse the
 * arguments following an option into caller-owned targets. The command_line helper runs it with
 * program name "prog" and fills errors with the error lines. Each argument is either an option,
 * which is parsed by its descriptor and then checked, or it goes to the analyze_argument hook and
 * the rest arguments. After the last argument, end_analysis and then check run. The first failing
 * option stops the analysis, and succeeded then stays false.
 */
#include "option_analyzer/option_analyzer.h"

#include "command_line.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool run(Option_Analyzer& analyzer, const std::vector<std::string>& arguments,
         std::string& errors) {
    return analyze_command_line(analyzer, "prog", arguments, errors);
}

// Takes one number and accepts it only as a port.
class Port_Descriptor : public Option_Analyzer::Option_Descriptor {
public:
    explicit Port_Descriptor(int* target) : target(target) {}
    // Returns how many following arguments it takes; -1 reports that the value is missing.
    int parse(const std::vector<std::string>& following) override {
        if (following.empty()) {
            return -1;
        }
        *target = std::stoi(following.front());
        return 1;
    }
    // A false result with a message becomes one error line, the message plus a newline, and the
    // analysis stops before any later argument.
    bool check(std::string& message) override {
        if (*target > 65535) {
            message = "port " + std::to_string(*target) + " out of range";
            return false;
        }
        return true;
    }

private:
    int* target;
};

// Refuses itself without saying why.
class Refusing_Descriptor : public Option_Analyzer::Option_Descriptor {
public:
    // With the message left empty no error line is written, so "-ce 80" fails silently.
    bool check(std::string&) override { return false; }
};

// Counts its destructions.
class Counted_Descriptor : public Option_Analyzer::Option_Descriptor {
public:
    explicit Counted_Descriptor(int* destroyed) : destroyed(destroyed) {}
    ~Counted_Descriptor() override { ++*destroyed; }

private:
    int* destroyed;
};

// Each default differs from every value the cases set, so describe shows exactly which targets an
// analysis touched.
struct Targets {
    int number = -1;
    long long_number = -1;
    double real = -1;
    std::string text = "unset";
    bool toggle = false;
    bool on = false;
    bool off = true;
    int port = -1;

    std::string describe() const {
        std::ostringstream out;
        out << "p=" << number << " l=" << long_number << " f=" << real << " t=" << text
            << " v=" << toggle << " q=" << on << " off=" << off << " c=" << port;
        return out.str();
    }
};

// What describe() gives for a Targets that nothing wrote to.
const std::string untouched = "p=-1 l=-1 f=-1 t=unset v=0 q=0 off=1 c=-1";

void register_options(Option_Analyzer& analyzer, Targets& targets) {
    analyzer.add_integer_option('p', "--port", &targets.number);
    analyzer.add_long_integer_option('l', "--long", &targets.long_number);
    analyzer.add_float_option('f', "--float", &targets.real);
    analyzer.add_string_option('t', "--host", &targets.text);
    analyzer.add_flag_toggle_option('v', "--verbose", &targets.toggle);
    analyzer.add_flag_on_option('q', &targets.on);
    analyzer.add_flag_off_option("--off", &targets.off);
    // Without a target, "-n" still takes one following argument and discards it, and it fails when
    // no argument is left.
    analyzer.add_integer_option('n', nullptr);
    analyzer.add_option(
        'c', "--checked",
        ref_count_ptr<Option_Analyzer::Option_Descriptor>(new Port_Descriptor(&targets.port)));
    analyzer.add_option(
        'e', ref_count_ptr<Option_Analyzer::Option_Descriptor>(new Refusing_Descriptor()));
}

// Records the hooks it is given; "pair" takes the argument after it, "stop" turns options off.
class Recording_Analyzer : public Option_Analyzer {
public:
    explicit Recording_Analyzer(bool final_result) : final_result(final_result) {}

    // Receives the remaining arguments starting at the current one, so size() counts down: 4 for
    // "a", 3 for "pair", 1 for "c". Returning 1 keeps both "pair" and "b" out of the rest
    // arguments, while returning 0 leaves the argument as a rest argument.
    int analyze_argument(std::vector<std::string>& arguments) override {
        log += "argument " + arguments.front() + " of " + std::to_string(arguments.size()) + ";";
        if (arguments.front() == "pair") {
            return 1;
        }
        if (arguments.front() == "stop") {
            // Once options_enabled is cleared, every later argument is expected to become a rest
            // argument without this hook being called again, as the log of the "stop" case shows.
            options_enabled = false;
        }
        return 0;
    }
    void end_analysis() override { log += "end;"; }
    bool check() override {
        log += "check;";
        return final_result;
    }

    std::string log;

private:
    bool final_result;
};

}  // namespace

TEST(Option_Analyzer, CommandLinesGiveValuesRestArgumentsAndErrorLines) {
    struct Case {
        std::vector<std::string> arguments;
        bool result;
        std::string errors;
        std::string state;
        std::vector<std::string> rest;
    };
    const std::string no_errors;
    // Integer options accept -2147483647 to 2147483646 for both int and long targets, refusing
    // 2147483647, -2147483648 and larger values. Leading blanks and a plus sign are accepted and
    // an empty value reads as 0, but any trailing character, even a blank, fails. Long names must
    // match whole, so "--host=x" and "--colour" are unknown and are reported as "-", the character
    // after the first dash.
    const Case cases[] = {
        // Combined letters consume the following arguments one after another.
        {{"-pt", "6000", "name"},
         true,
         no_errors,
         "p=6000 l=-1 f=-1 t=name v=0 q=0 off=1 c=-1",
         {}},
        {{"-qv", "--off"}, true, no_errors, "p=-1 l=-1 f=-1 t=unset v=1 q=1 off=0 c=-1", {}},
        {{"-v", "--verbose"}, true, no_errors, untouched, {}},
        {{"--port", "0012", "-l", "-2147483647"},
         true,
         no_errors,
         "p=12 l=-2147483647 f=-1 t=unset v=0 q=0 off=1 c=-1",
         {}},
        {{"-p", "2147483646", "--long", "2147483646"},
         true,
         no_errors,
         "p=2147483646 l=2147483646 f=-1 t=unset v=0 q=0 off=1 c=-1",
         {}},
        {{"-p", " +7", "-l", ""}, true, no_errors, "p=7 l=0 f=-1 t=unset v=0 q=0 off=1 c=-1", {}},
        {{"-f", "2.5e1"}, true, no_errors, "p=-1 l=-1 f=25 t=unset v=0 q=0 off=1 c=-1", {}},
        {{"--float", ""}, true, no_errors, "p=-1 l=-1 f=0 t=unset v=0 q=0 off=1 c=-1", {}},
        {{"--host", "-x"}, true, no_errors, "p=-1 l=-1 f=-1 t=-x v=0 q=0 off=1 c=-1", {}},
        {{"-n", "abc"}, true, no_errors, untouched, {}},
        {{"", "a", "-p", "3", "b"},
         true,
         no_errors,
         "p=3 l=-1 f=-1 t=unset v=0 q=0 off=1 c=-1",
         {"", "a", "b"}},
        {{"--checked", "80"}, true, no_errors, "p=-1 l=-1 f=-1 t=unset v=0 q=0 off=1 c=80", {}},
        // Failures stop the analysis at once.
        {{"-x"}, false, "Unknown option \"x\"\n", untouched, {}},
        {{"-"}, false, "Unknown option \"-\"\n", untouched, {}},
        {{"--host=x"}, false, "Unknown option \"-\"\n", untouched, {}},
        {{"--colour"}, false, "Unknown option \"-\"\n", untouched, {}},
        {{"a", "-5", "b"}, false, "Unknown option \"5\"\n", untouched, {"a"}},
        {{"-qx", "-p", "5"},
         false,
         "Unknown option \"x\"\n",
         "p=-1 l=-1 f=-1 t=unset v=0 q=1 off=1 c=-1",
         {}},
        {{"-p", "12abc"}, false, "integer number option error [12abc]\n", untouched, {}},
        {{"-p", "12 "}, false, "integer number option error [12 ]\n", untouched, {}},
        {{"-p", "2147483647"}, false, "integer number option error [2147483647]\n", untouched, {}},
        {{"-p", "-2147483648"},
         false,
         "integer number option error [-2147483648]\n",
         untouched,
         {}},
        {{"--long", "2147483647"},
         false,
         "integer number option error [2147483647]\n",
         untouched,
         {}},
        {{"-l", "-2147483648"},
         false,
         "integer number option error [-2147483648]\n",
         untouched,
         {}},
        {{"-l", "99999999999"},
         false,
         "integer number option error [99999999999]\n",
         untouched,
         {}},
        {{"-l", "-99999999999999999999"},
         false,
         "integer number option error [-99999999999999999999]\n",
         untouched,
         {}},
        {{"-f", "1.5x"}, false, "float point number option error [1.5x]\n", untouched, {}},
        {{"--float", "abc"}, false, "float point number option error [abc]\n", untouched, {}},
        {{"-p"}, false, no_errors, untouched, {}},
        {{"--host"}, false, no_errors, untouched, {}},
        {{"-n"}, false, no_errors, untouched, {}},
        {{"-pt", "6000"}, false, no_errors, "p=6000 l=-1 f=-1 t=unset v=0 q=0 off=1 c=-1", {}},
        {{"--checked", "70000", "-q"},
         false,
         "port 70000 out of range\n",
         "p=-1 l=-1 f=-1 t=unset v=0 q=0 off=1 c=70000",
         {}},
        {{"-ce", "80"}, false, no_errors, "p=-1 l=-1 f=-1 t=unset v=0 q=0 off=1 c=80", {}},
    };
    // In "-qx -p 5", q is set before x fails and -p is never reached. In "--checked 70000 -q",
    // check refuses 70000 right after parsing, so -q stays unapplied. In "-pt 6000", p keeps 6000
    // although t finds no value.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        Option_Analyzer analyzer;
        Targets targets;
        register_options(analyzer, targets);
        std::string errors;
        EXPECT_EQ(run(analyzer, c.arguments, errors), c.result);
        // succeeded() must agree with the returned result.
        EXPECT_EQ(analyzer.succeeded(), c.result);
        EXPECT_EQ(errors, c.errors);
        EXPECT_EQ(targets.describe(), c.state);
        EXPECT_EQ(analyzer.rest_arguments(), c.rest);
        EXPECT_EQ(analyzer.program_name(), "prog");
    }
}

TEST(Option_Analyzer, HooksRunAfterTheArgumentsUnlessAnArgumentFailed) {
    struct Case {
        std::vector<std::string> arguments;
        bool final_check;
        bool result;
        std::string errors;
        std::string log;
        std::vector<std::string> rest;
    };
    // end_analysis and check run, in that order, only when every argument was handled. A false
    // check fails with no error line. An unknown option skips all hooks, even for the arguments
    // after it.
    const Case cases[] = {
        {{"a", "pair", "b", "c"},
         true,
         true,
         "",
         "argument a of 4;argument pair of 3;argument c of 1;end;check;",
         {"a", "c"}},
        {{"stop", "-x", "--verbose"},
         true,
         true,
         "",
         "argument stop of 3;end;check;",
         {"stop", "-x", "--verbose"}},
        {{"a"}, false, false, "", "argument a of 1;end;check;", {"a"}},
        {{"-x", "a"}, true, false, "Unknown option \"x\"\n", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        Recording_Analyzer analyzer(c.final_check);
        bool toggle = false;
        analyzer.add_flag_toggle_option("--verbose", &toggle);
        std::string errors;
        EXPECT_EQ(run(analyzer, c.arguments, errors), c.result);
        EXPECT_EQ(analyzer.succeeded(), c.result);
        EXPECT_EQ(errors, c.errors);
        EXPECT_EQ(analyzer.log, c.log);
        EXPECT_EQ(analyzer.rest_arguments(), c.rest);
        // --verbose is bound but never toggled: in the "stop" case it comes after options were
        // switched off, and the other cases do not contain it.
        EXPECT_FALSE(toggle);
    }
}

TEST(Option_Analyzer, NoArgumentsAtAllFailSilentlyAndFailureSticks) {
    Option_Analyzer analyzer;
    EXPECT_TRUE(analyzer.succeeded());
    {
        Stream_Capture capture(std::cerr);
        // With no arguments at all, analyze fails without writing anything to stderr.
        EXPECT_FALSE(analyzer.analyze(0, nullptr));
        EXPECT_EQ(capture.text(), "");
    }
    EXPECT_FALSE(analyzer.succeeded());
    std::string errors;
    // The later run returns true, yet succeeded() keeps the earlier failure while program_name is
    // updated.
    EXPECT_TRUE(run(analyzer, {"a"}, errors));
    EXPECT_FALSE(analyzer.succeeded());
    EXPECT_EQ(analyzer.program_name(), "prog");
}

TEST(Option_Analyzer, RebindingKeepsTheLastDescriptorAndReleasesTheOld) {
    Option_Analyzer analyzer;
    int first = -1;
    int second = -1;
    analyzer.add_integer_option('p', &first);
    // Binding 'p' a second time sends the value to the second target only.
    analyzer.add_integer_option('p', &second);
    bool flag = false;
    analyzer.add_flag_on_option(-1, &flag);  // not bound: the letter \xff stays unknown
    analyzer.add_flag_on_option("", &flag);  // not bound: an empty argument stays a rest argument
    std::string errors;
    EXPECT_TRUE(run(analyzer, {"-p", "5", ""}, errors));
    EXPECT_EQ(first, -1);
    EXPECT_EQ(second, 5);
    EXPECT_EQ(analyzer.rest_arguments(), std::vector<std::string>{""});
    EXPECT_FALSE(run(analyzer, {"-\xff"}, errors));
    EXPECT_EQ(errors, "Unknown option \"\xff\"\n");
    EXPECT_FALSE(flag);

    // One descriptor bound under both 'a' and "--all" survives the reset of the local handle and
    // the rebinding of 'a'. It is destroyed only when "--all" is rebound as well, and binding it
    // to 'a' twice destroys nothing.
    int destroyed = 0;
    ref_count_ptr<Option_Analyzer::Option_Descriptor> shared(new Counted_Descriptor(&destroyed));
    analyzer.add_option('a', "--all", shared);
    analyzer.add_option('a', shared);
    shared = ref_count_ptr<Option_Analyzer::Option_Descriptor>();
    analyzer.add_flag_on_option('a', &flag);
    EXPECT_EQ(destroyed, 0);  // still bound under its name
    analyzer.add_flag_on_option("--all", &flag);
    EXPECT_EQ(destroyed, 1);
}
