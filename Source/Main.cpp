// The program's entry: start-up, frame loop and shutdown live in GameMain so that tests can run them.
#include "GameMain.h"

int main() {
    return GameMain();
}
