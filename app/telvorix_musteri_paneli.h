#pragma once
// The program entry: the application, its title, the three windows in their order, the loop.
int telvorix_musteri_paneli(int argc, char **argv);
