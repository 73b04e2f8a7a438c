#pragma once
// The keypad's arrows count as the arrow keys.
namespace tolvan {

int plain_arrow_key(int key_code);

}  // namespace tolvan
