#pragma once
// The editor's start-up: the splash window shows while the windows are made.
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TForm5;

// Shows the splash, waits `attente_ms` (1500 in the program; tests give 0),
// creates the windows hidden in their order and closes the splash, also when
// a creation fails (the failure goes on to the caller). `apres_creation`,
// when given, runs once the windows exist and before the splash closes.
std::unique_ptr<TForm5> Demarre_Editeur(const std::vector<std::string>& arguments, int attente_ms,
                                        const std::function<void(TForm5&)>& apres_creation = {});
