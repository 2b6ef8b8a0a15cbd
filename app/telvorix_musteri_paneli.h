#pragma once
// The program entry: the start-up (platform/startup/start_up.h), then the client's windows and the loop.
int telvorix_musteri_paneli(int argc, char **argv);
