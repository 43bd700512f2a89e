// The damaged-Ogg tests open a file that libvorbisfile itself leaks on.
#include "LibvorbisfileLeak.h"
