#include "state.h"

std::mutex state_mutex;
Song_List T;
LRC now_lrc;
std::string now_music_name;
int music_idx = 0;
long long length_of_music = 0;
std::atomic<bool> Rebuild{false};
std::atomic<bool> display_stop_tag{false};
Screen S;
std::atomic<int> Board_flag{1};
LONG originalStyle = 0;
