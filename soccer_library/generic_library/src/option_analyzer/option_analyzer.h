#pragma once

#include "ref_count_ptr/ref_count_ptr.h"

#include <map>
#include <ostream>
#include <string>
#include <vector>

// Reads a command line against a table of registered short and long options.
class Option_Analyzer {
public:
    // Knows how many following arguments an option takes, how to convert them and where
    // to store the result.
    class Option_Descriptor {
    public:
        virtual ~Option_Descriptor() = default;

        // `following` holds the arguments after the option itself. Returns how many of them
        // were consumed, or -1 on error.
        virtual int parse(const std::vector<std::string>& following);

        // Runs after a successful parse; a false result fails the analysis and a non-empty
        // message is reported.
        virtual bool check(std::string& message);
    };

    // The standard descriptors accept a null target: the option is then taken and nothing stored.
    class Flag_On_Option_Descriptor : public Option_Descriptor {
    public:
        explicit Flag_On_Option_Descriptor(bool* target) : target(target) {}
        int parse(const std::vector<std::string>& following) override;

    private:
        bool* target;
    };

    class Flag_Off_Option_Descriptor : public Option_Descriptor {
    public:
        explicit Flag_Off_Option_Descriptor(bool* target) : target(target) {}
        int parse(const std::vector<std::string>& following) override;

    private:
        bool* target;
    };

    class Flag_Toggle_Option_Descriptor : public Option_Descriptor {
    public:
        explicit Flag_Toggle_Option_Descriptor(bool* target) : target(target) {}
        int parse(const std::vector<std::string>& following) override;

    private:
        bool* target;
    };

    class Integer_Option_Descriptor : public Option_Descriptor {
    public:
        explicit Integer_Option_Descriptor(int* target) : target(target) {}
        int parse(const std::vector<std::string>& following) override;

    private:
        int* target;
    };

    // Holds its value in a long but accepts only what fits 32 bits, like the integer option.
    class Long_Integer_Option_Descriptor : public Option_Descriptor {
    public:
        explicit Long_Integer_Option_Descriptor(long* target) : target(target) {}
        int parse(const std::vector<std::string>& following) override;

    private:
        long* target;
    };

    class Float_Option_Descriptor : public Option_Descriptor {
    public:
        explicit Float_Option_Descriptor(double* target) : target(target) {}
        int parse(const std::vector<std::string>& following) override;

    private:
        double* target;
    };

    class String_Option_Descriptor : public Option_Descriptor {
    public:
        explicit String_Option_Descriptor(std::string* target) : target(target) {}
        int parse(const std::vector<std::string>& following) override;

    private:
        std::string* target;
    };

    Option_Analyzer() = default;
    virtual ~Option_Analyzer() = default;

    virtual void enable_options();

    // Hook for a non-option argument; `arguments` holds it and all after it. The analysis
    // moves past it and the returned number of arguments after it; 0 makes it a rest argument.
    virtual int analyze_argument(std::vector<std::string>& arguments);
    // Hook after the last argument.
    virtual void end_analysis();
    // Final validation of the analysed options.
    virtual bool check();

    virtual std::vector<std::string>& rest_arguments();
    virtual const std::vector<std::string>& rest_arguments() const;

    virtual void usage(std::ostream& out);

    // Stops at the first error, reports it on the standard error stream and returns false.
    virtual bool analyze(int argc, char** argv);

    virtual std::string& program_name();
    virtual const std::string& program_name() const;
    virtual bool succeeded() const;

    // Letter -1 and the empty name are not bound.
    virtual void add_option(int letter, const ref_count_ptr<Option_Descriptor>& descriptor);
    virtual void add_option(const std::string& name,
                            const ref_count_ptr<Option_Descriptor>& descriptor);
    virtual void add_option(int letter, const std::string& name,
                            const ref_count_ptr<Option_Descriptor>& descriptor);

    virtual void add_flag_on_option(int letter, bool* target);
    virtual void add_flag_on_option(const std::string& name, bool* target);
    virtual void add_flag_on_option(int letter, const std::string& name, bool* target);

    virtual void add_flag_off_option(int letter, const std::string& name, bool* target);
    virtual void add_flag_off_option(int letter, bool* target);
    virtual void add_flag_off_option(const std::string& name, bool* target);

    virtual void add_flag_toggle_option(int letter, bool* target);
    virtual void add_flag_toggle_option(const std::string& name, bool* target);
    virtual void add_flag_toggle_option(int letter, const std::string& name, bool* target);

    virtual void add_integer_option(int letter, int* target);
    virtual void add_integer_option(const std::string& name, int* target);
    virtual void add_integer_option(int letter, const std::string& name, int* target);

    virtual void add_long_integer_option(int letter, long* target);
    virtual void add_long_integer_option(const std::string& name, long* target);
    virtual void add_long_integer_option(int letter, const std::string& name, long* target);

    virtual void add_float_option(int letter, double* target);
    virtual void add_float_option(const std::string& name, double* target);
    virtual void add_float_option(int letter, const std::string& name, double* target);

    virtual void add_string_option(int letter, std::string* target);
    virtual void add_string_option(const std::string& name, std::string* target);
    virtual void add_string_option(int letter, const std::string& name, std::string* target);

protected:
    // Cleared by a derived analyser, every later argument is a rest argument.
    bool options_enabled = true;

private:
    // Parses and checks one option at argv[index]; returns the number of following arguments
    // consumed, or -1 after a failure.
    int apply_option(Option_Descriptor& descriptor, int index, int argc, char** argv);
    bool fail();

    std::map<int, ref_count_ptr<Option_Descriptor>> short_options;
    std::map<std::string, ref_count_ptr<Option_Descriptor>> long_options;
    bool succeeded_value = true;
    std::string program_name_value;
    std::vector<std::string> rest_arguments_value;
};
