#pragma once

#include <string>

// Which error, ok or warning reply the server gave; the values below 6 are never produced.
enum Server_Response_Code : int {
    Ok_Compression = 6,
    Warning_Compression_Unsupported = 7,
    Warning_Message_Not_Null_Terminated = 8,
    Error_Illegal_Command_Form = 9,
    // Any other single-word error or warning; the word is kept in reply_word.
    Error_Other_Reply = 10,
    Warning_Other_Reply = 11,
    // "(ok eye on)" or "(ok eye off)", the online coach's switch of its global view.
    Ok_Eye = 12,
};

// One error, ok or warning reply of the server.
struct Server_Response_Info {
    Server_Response_Code code = Error_Illegal_Command_Form;
    // No reply sets these two.
    int value1 = 0;
    bool value2 = true;
    // The level that an "ok compression" reply confirms.
    int compression_level = 0;
    // The word of an error or warning reply without a code of its own, e.g. "no_more_team".
    std::string reply_word;
};
