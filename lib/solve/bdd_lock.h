// BuDDy keeps one manager for the whole process: every user of it (the
// solver layer's BDD method, the decision diagrams) holds this one lock from
// bdd_init to bdd_done.
#pragma once

#include <mutex>

namespace Solve {

std::mutex &BddLock();

} // namespace Solve
