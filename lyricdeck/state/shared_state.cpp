#include "shared_state.h"

std::mutex state_mutex;
Song_List T;
std::string now_music_name;
std::atomic<bool> Rebuild{false};
std::atomic<bool> display_stop_tag{false};
std::atomic<int> Board_flag{1};
