#pragma once

// The chain search of the pass-course table written plainly, remembering nothing: the
// reference for the table's own search and for its speed.

#include "skills/pass_cource_table.h"

#include <vector>

// The best evaluation of the chains of at most remaining further passes from teammate n over
// courses of at least 14.5 degrees; a teammate who can shoot ends his chain. out gets the
// chain's last step.
inline double plain_pass_chain(const std::vector<Pass_Cource_Record>& rows, int remaining, int n,
                               Pass_Cource_Step& out) {
    if (rows[n].goal) {
        out = Pass_Cource_Step{Pass_Cource_Kind::Shoot, n, 6 - remaining};
        return rows[n].evaluation;
    }
    out = Pass_Cource_Step{rows[n].push ? Pass_Cource_Kind::Push : Pass_Cource_Kind::Hold, n,
                           6 - remaining};
    if (remaining == 0) {
        return rows[n].evaluation;
    }
    double best = rows[n].evaluation;
    for (int i = 1; i <= 11; ++i) {
        if (i == n || rows[n].player[i] < 14.5) {
            continue;
        }
        Pass_Cource_Step step;
        const double v = plain_pass_chain(rows, remaining - 1, i, step);
        if (v > best) {
            best = v;
            out = step;
        }
    }
    return best;
}
