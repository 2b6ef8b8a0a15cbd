#include "app/telvorix_musteri_paneli.h"

int main(int argc, char **argv)
{
    return telvorix_musteri_paneli(argc, argv);
}
