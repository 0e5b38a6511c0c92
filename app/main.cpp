// SPDX-License-Identifier: MIT
#include "platform/vcl/Application.h"
#include "ui/Unit1.h"

// Runs the GUI: initialise, create the form, then Run, whose result becomes the exit code.
int main(int, char** argv) {
  hizuke::TApplication application;
  hizuke::Application->Initialize(argv[0]);
  hizuke::Application->CreateForm(hizuke::Form1);
  return hizuke::Application->Run();
}
