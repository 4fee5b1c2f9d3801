// Running an expansion on a stack of its own, for a definition that nests
// deeper than the host's stack can be trusted to hold.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tokens/callback.h"

namespace tolvar {

// How much of the host's stack an expansion may use before it moves to a
// stack of its own: the host called us with room to spare, but not more.
inline constexpr std::size_t kHostStackBudget = 256 * 1024;

// The stack a definition of `tokens` tokens needs at the most: it cannot
// nest deeper than it has tokens, nor deeper than the nesting limit.
std::size_t deep_stack_size(std::size_t tokens);

// Runs `work` on a new thread with a stack of `bytes`, handing it the lowest
// stack position it may reach, and waits for it. An exception that leaves
// `work` is rethrown here. Stops when the thread cannot be started.
void run_on_own_stack(std::size_t bytes,
                      const Callback<void(std::uintptr_t floor)>& work);

}  // namespace tolvar
