#pragma once

// Which error, ok or warning reply the server gave; the values below 6 are never produced.
enum Server_Response_Code : int {
    Ok_Compression = 6,
    Warning_Compression_Unsupported = 7,
    Warning_Message_Not_Null_Terminated = 8,
    Error_Illegal_Command_Form = 9,
};

// One error, ok or warning reply of the server.
struct Server_Response_Info {
    Server_Response_Code code = Error_Illegal_Command_Form;
    // No reply sets these two.
    int value1 = 0;
    bool value2 = true;
    // The level that an "ok compression" reply confirms.
    int compression_level = 0;
};
