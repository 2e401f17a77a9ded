#pragma once

class QFileDialog;

// Shows the file sizes and dates of a Qt file dialog in the program's
// language: Qt's file model writes them in the system's, whatever the
// program's default locale is.
void localiseFileColumns(QFileDialog &dialog);
