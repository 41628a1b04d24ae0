// The program's shared state: the globals every routine works on, with the
// machine they run on. Routines take it by reference.
#pragma once

#include <cstdint>
#include <string>

#include "formats/bmp/reader.h"
#include "machine/machine.h"
#include "machine/screen.h"

struct Programme {
    explicit Programme(rt::Machine& m) : machine(m) {}

    rt::Machine& machine;

    std::string chemin;      // the working directory, always ending in "\"
    std::string fichier;     // the name typed, then the path of the file opened
    std::string fichierSpt;  // where the sprite and the mask of a bitmap go
    std::string fichierMsk;
    std::string touche;      // the last key read: "", one character, or "\0" and a scan code

    std::int16_t choix = 0;          // 0 none, 1 sprites, 2 bitmaps, 3 to sprite, 4 to sprite and mask
    std::int16_t fichierChoisi = 0;  // 0 when the user gave no name
    std::int16_t etat = 0;           // 1 when the file selection may go on
    std::int16_t largeur = 0, hauteur = 0, nbCouleurs = 0;
    std::int16_t taille = 0;

    // The last bitmap read: its header, colour table and pixel rows, or why not.
    formats::Bmp bmp;
    rt::IntArray sprite, image;
    rt::Regs regs;

    // The picture's rectangle as it stood when Enter confirmed it in the bitmap
    // viewer: the sprite and the mask are taken from it, never from text
    // printed afterwards. Only that rectangle is kept.
    rt::Screen imageValidee;
};
