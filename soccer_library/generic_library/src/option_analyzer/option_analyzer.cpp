/*
 * Parses a command line against options registered beforehand. Each short letter and each long
 * name maps to a shared descriptor: its parse reads the arguments after the option, stores into a
 * caller-owned target and returns how many it took or -1, and its check may then refuse the
 * result. analyze walks argv once, sends arguments that are not options to the analyze_argument
 * hook or else to the rest list, then runs end_analysis and check; every failure goes through
 * fail() and is kept for succeeded().
 */
#include "option_analyzer/option_analyzer.h"

#include <cassert>
#include <cstdlib>
#include <iostream>

namespace {

void report_unknown_option(const std::string& text) {
    std::cerr << "Unknown option \"" << text << "\"\n";
}

// Both integer options stand for 32-bit values. long is wider here, so the bounds are checked
// explicitly; the two extremes are refused as well, as a saturated conversion would give them.
bool convert_integer(const std::string& text, long& value) {
    // strtol skips leading spaces and must stop at the end of text, so "12x" fails; accepted
    // values run from -2147483647 to 2147483646, and an overflow, which strtol saturates, fails
    // the bound.
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || value <= -2147483648L || value >= 2147483647L) {
        std::cerr << "integer number option error [" << text << "]\n";
        return false;
    }
    return true;
}

}  // namespace

// The base descriptor consumes no argument; subclasses return the count taken after the option, or
// -1.
int Option_Analyzer::Option_Descriptor::parse(const std::vector<std::string>&) { return 0; }

// Runs after a successful parse; returning false fails the analysis, and a non-empty message is
// printed first.
bool Option_Analyzer::Option_Descriptor::check(std::string&) { return true; }

// Flags ignore the following arguments and consume none; a null target makes the option a no-op.
int Option_Analyzer::Flag_On_Option_Descriptor::parse(const std::vector<std::string>&) {
    if (target != nullptr) {
        *target = true;
    }
    return 0;
}

int Option_Analyzer::Flag_Off_Option_Descriptor::parse(const std::vector<std::string>&) {
    if (target != nullptr) {
        *target = false;
    }
    return 0;
}

// Each occurrence flips the target, so giving the option twice restores it.
int Option_Analyzer::Flag_Toggle_Option_Descriptor::parse(const std::vector<std::string>&) {
    if (target != nullptr) {
        *target = !*target;
    }
    return 0;
}

// A missing value fails; with a null target the next argument is still consumed, unparsed and
// unchecked.
int Option_Analyzer::Integer_Option_Descriptor::parse(const std::vector<std::string>& following) {
    if (following.empty()) {
        return -1;
    }
    if (target == nullptr) {
        return 1;
    }
    long value = 0;
    if (!convert_integer(following.front(), value)) {
        return -1;
    }
    *target = static_cast<int>(value);
    return 1;
}

// Uses the same 32-bit bounds as the int option, so a long target never receives a wider value.
int Option_Analyzer::Long_Integer_Option_Descriptor::parse(
    const std::vector<std::string>& following) {
    if (following.empty()) {
        return -1;
    }
    if (target == nullptr) {
        return 1;
    }
    long value = 0;
    if (!convert_integer(following.front(), value)) {
        return -1;
    }
    *target = value;
    return 1;
}

int Option_Analyzer::Float_Option_Descriptor::parse(const std::vector<std::string>& following) {
    if (following.empty()) {
        return -1;
    }
    if (target == nullptr) {
        return 1;
    }
    const std::string& text = following.front();
    char* end = nullptr;
    // strtod must use the whole text; e.g. "1.5" passes and "1.5m" fails.
    const double value = std::strtod(text.c_str(), &end);
    if (*end != '\0') {
        std::cerr << "float point number option error [" << text << "]\n";
        return -1;
    }
    *target = value;
    return 1;
}

// The next argument is taken whatever it looks like, so "-s -x" stores "-x".
int Option_Analyzer::String_Option_Descriptor::parse(const std::vector<std::string>& following) {
    if (following.empty()) {
        return -1;
    }
    if (target != nullptr) {
        *target = following.front();
    }
    return 1;
}

// Until this is called, analyze puts every argument into the rest list without looking for
// options.
void Option_Analyzer::enable_options() { options_enabled = true; }

// Default hook that claims nothing. A nonzero result n keeps the current argument out of the rest
// list and also skips the n arguments after it.
int Option_Analyzer::analyze_argument(std::vector<std::string>&) { return 0; }

// Hook run once after the last argument, only when no option failed.
void Option_Analyzer::end_analysis() {}

// Final hook; returning false makes analyze fail.
bool Option_Analyzer::check() { return true; }

std::vector<std::string>& Option_Analyzer::rest_arguments() { return rest_arguments_value; }

const std::vector<std::string>& Option_Analyzer::rest_arguments() const {
    return rest_arguments_value;
}

void Option_Analyzer::usage(std::ostream&) {}

// argv[0] is taken as the program name, so an empty argv fails before any parsing.
bool Option_Analyzer::analyze(int argc, char** argv) {
    if (argc <= 0) {
        return fail();
    }
    program_name_value = argv[0];
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (!options_enabled) {
            rest_arguments_value.push_back(argument);
            continue;
        }
        // Long names are matched against the whole argument, dashes included, and before the
        // letter check, so a registered "--help" is found here; "--" has no meaning unless
        // registered.
        const auto long_option = long_options.find(argument);
        if (long_option != long_options.end()) {
            const int consumed = apply_option(*long_option->second, i, argc, argv);
            if (consumed < 0) {
                return fail();
            }
            i += consumed;
        } else if (!argument.empty() && argument[0] == '-') {
            if (argument.size() == 1) {
                report_unknown_option(argument);
                return fail();
            }
            // Letters that take values consume the following arguments one after another.
            for (std::string::size_type k = 1; k < argument.size(); ++k) {
                // e.g. "-ab 1 2" with two integer options: a reads "1" and i moves by one, so b
                // then reads "2". Bytes above 127 become negative keys.
                const int letter = static_cast<signed char>(argument[k]);
                const auto short_option = short_options.find(letter);
                if (short_option == short_options.end()) {
                    report_unknown_option(std::string(1, argument[k]));
                    return fail();
                }
                const int consumed = apply_option(*short_option->second, i, argc, argv);
                if (consumed < 0) {
                    return fail();
                }
                i += consumed;
            }
        } else {
            // The hook sees this argument first and every one after it; later options are still
            // recognised when the loop reaches them.
            std::vector<std::string> arguments(argv + i, argv + argc);
            const int taken = analyze_argument(arguments);
            assert(taken >= 0);
            if (taken == 0) {
                rest_arguments_value.push_back(argument);
            }
            i += taken;
        }
    }
    // Reached only when every argument was handled; an early failure skips both hooks.
    end_analysis();
    if (!check()) {
        return fail();
    }
    return true;
}

// following starts after the option at index, so parse never sees the option itself; the count it
// returns is added to the caller's index.
int Option_Analyzer::apply_option(Option_Descriptor& descriptor, int index, int argc, char** argv) {
    const std::vector<std::string> following(argv + index + 1, argv + argc);
    const int consumed = descriptor.parse(following);
    if (consumed < 0) {
        return -1;
    }
    std::string message;
    if (!descriptor.check(message)) {
        if (!message.empty()) {
            std::cerr << message << "\n";
        }
        return -1;
    }
    return consumed;
}

// Records the failure for succeeded() and returns false so that callers can return its result
// directly.
bool Option_Analyzer::fail() {
    succeeded_value = false;
    return false;
}

std::string& Option_Analyzer::program_name() { return program_name_value; }

const std::string& Option_Analyzer::program_name() const { return program_name_value; }

bool Option_Analyzer::succeeded() const { return succeeded_value; }

// -1 means no letter; registering a letter again replaces the earlier descriptor.
void Option_Analyzer::add_option(int letter, const ref_count_ptr<Option_Descriptor>& descriptor) {
    assert(descriptor);
    if (letter != -1) {
        short_options[letter] = descriptor;
    }
}

// An empty name registers nothing; a repeated name replaces the earlier descriptor.
void Option_Analyzer::add_option(const std::string& name,
                                 const ref_count_ptr<Option_Descriptor>& descriptor) {
    assert(descriptor);
    if (!name.empty()) {
        long_options[name] = descriptor;
    }
}

// The letter and the name share one descriptor.
void Option_Analyzer::add_option(int letter, const std::string& name,
                                 const ref_count_ptr<Option_Descriptor>& descriptor) {
    add_option(letter, descriptor);
    add_option(name, descriptor);
}

// Every add_*_option wraps target in a new descriptor that keeps the raw pointer, so the target
// must stay alive until analyze returns.
void Option_Analyzer::add_flag_on_option(int letter, bool* target) {
    add_option(letter, ref_count_ptr<Option_Descriptor>(new Flag_On_Option_Descriptor(target)));
}

void Option_Analyzer::add_flag_on_option(const std::string& name, bool* target) {
    add_option(name, ref_count_ptr<Option_Descriptor>(new Flag_On_Option_Descriptor(target)));
}

void Option_Analyzer::add_flag_on_option(int letter, const std::string& name, bool* target) {
    add_option(letter, name,
               ref_count_ptr<Option_Descriptor>(new Flag_On_Option_Descriptor(target)));
}

void Option_Analyzer::add_flag_off_option(int letter, const std::string& name, bool* target) {
    add_option(letter, name,
               ref_count_ptr<Option_Descriptor>(new Flag_Off_Option_Descriptor(target)));
}

void Option_Analyzer::add_flag_off_option(int letter, bool* target) {
    add_option(letter, ref_count_ptr<Option_Descriptor>(new Flag_Off_Option_Descriptor(target)));
}

void Option_Analyzer::add_flag_off_option(const std::string& name, bool* target) {
    add_option(name, ref_count_ptr<Option_Descriptor>(new Flag_Off_Option_Descriptor(target)));
}

void Option_Analyzer::add_flag_toggle_option(int letter, bool* target) {
    add_option(letter, ref_count_ptr<Option_Descriptor>(new Flag_Toggle_Option_Descriptor(target)));
}

void Option_Analyzer::add_flag_toggle_option(const std::string& name, bool* target) {
    add_option(name, ref_count_ptr<Option_Descriptor>(new Flag_Toggle_Option_Descriptor(target)));
}

void Option_Analyzer::add_flag_toggle_option(int letter, const std::string& name, bool* target) {
    add_option(letter, name,
               ref_count_ptr<Option_Descriptor>(new Flag_Toggle_Option_Descriptor(target)));
}

void Option_Analyzer::add_integer_option(int letter, int* target) {
    add_option(letter, ref_count_ptr<Option_Descriptor>(new Integer_Option_Descriptor(target)));
}

void Option_Analyzer::add_integer_option(const std::string& name, int* target) {
    add_option(name, ref_count_ptr<Option_Descriptor>(new Integer_Option_Descriptor(target)));
}

void Option_Analyzer::add_integer_option(int letter, const std::string& name, int* target) {
    add_option(letter, name,
               ref_count_ptr<Option_Descriptor>(new Integer_Option_Descriptor(target)));
}

void Option_Analyzer::add_long_integer_option(int letter, long* target) {
    add_option(letter,
               ref_count_ptr<Option_Descriptor>(new Long_Integer_Option_Descriptor(target)));
}

void Option_Analyzer::add_long_integer_option(const std::string& name, long* target) {
    add_option(name, ref_count_ptr<Option_Descriptor>(new Long_Integer_Option_Descriptor(target)));
}

void Option_Analyzer::add_long_integer_option(int letter, const std::string& name, long* target) {
    add_option(letter, name,
               ref_count_ptr<Option_Descriptor>(new Long_Integer_Option_Descriptor(target)));
}

void Option_Analyzer::add_float_option(int letter, double* target) {
    add_option(letter, ref_count_ptr<Option_Descriptor>(new Float_Option_Descriptor(target)));
}

void Option_Analyzer::add_float_option(const std::string& name, double* target) {
    add_option(name, ref_count_ptr<Option_Descriptor>(new Float_Option_Descriptor(target)));
}

void Option_Analyzer::add_float_option(int letter, const std::string& name, double* target) {
    add_option(letter, name, ref_count_ptr<Option_Descriptor>(new Float_Option_Descriptor(target)));
}

void Option_Analyzer::add_string_option(int letter, std::string* target) {
    add_option(letter, ref_count_ptr<Option_Descriptor>(new String_Option_Descriptor(target)));
}

void Option_Analyzer::add_string_option(const std::string& name, std::string* target) {
    add_option(name, ref_count_ptr<Option_Descriptor>(new String_Option_Descriptor(target)));
}

void Option_Analyzer::add_string_option(int letter, const std::string& name, std::string* target) {
    add_option(letter, name,
               ref_count_ptr<Option_Descriptor>(new String_Option_Descriptor(target)));
}
