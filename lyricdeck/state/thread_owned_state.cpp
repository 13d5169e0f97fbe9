#include "thread_owned_state.h"

LRC now_lrc;
int music_idx = 0;
long long length_of_music = 0;
LONG originalStyle = 0;
