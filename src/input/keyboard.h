// The keyboard buffer, reading keys and waiting: BufferKey, ReadKey, WaitKey and Delay.
#pragma once

#include <cstddef>
#include <string>

namespace tw {

struct KeyPress;
struct Machine;

// The PC's keyboard buffer holds 15 keys; a key pressed while it is full is lost.
inline constexpr std::size_t kKeyBufferSize = 15;

// A key that no trap took, into the buffer unless the buffer is full.
void BufferKey(Machine& g, const KeyPress& key);

// The next waiting key without waiting: "" when none, one character for an ordinary key, or
// the character 0 followed by the scan code for keys without a character.
std::string ReadKey(Machine& g);

// Waits until a key is pressed and returns it; the game's "any key" pauses discard it.
std::string WaitKey(Machine& g);

// Waits until the game's clock has passed now + seconds, throwing keys away unless typeOut is 1.
void Delay(Machine& g, double seconds);

}  // namespace tw
