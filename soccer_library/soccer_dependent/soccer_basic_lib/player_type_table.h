#pragma once

#include "ref_count_ptr/ref_count_ptr.h"
#include "soccer_basic_lib/player_param_info.h"
#include "soccer_basic_lib/player_type_info.h"
#include "soccer_basic_lib/server_param_info.h"

#include <vector>

class SServer_Param;

// The heterogeneous player types by id, filled as the server announces them.
class Player_Type_Table {
public:
    explicit Player_Type_Table(const SServer_Param& param);

    void set_server_param(const Server_Param_Info& info);
    // Resizes the table to the announced number of types, emptying it, unless the number
    // already matches. A number no server would send leaves the table as it is.
    void set_player_param(const ref_count_ptr<const Player_Param_Info>& info);
    // Ids outside the table are ignored.
    void set_player_type(const ref_count_ptr<const Player_Type_Info>& info);

    int size() const { return static_cast<int>(types.size()); }
    // Empty when i is outside the table or type i has not arrived yet.
    ref_count_ptr<const Player_Type_Info> player_type(int i) const;
    bool all_known() const;

private:
    const SServer_Param& param;
    std::vector<ref_count_ptr<const Player_Type_Info>> types;
};
