// Runs a command-line tool (pdftotext, pdfinfo, pdftoppm) and returns what
// it printed, or "<failed>" when it could not run or failed: the printing
// tests read their PDF pages through it.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace kometora::test {

inline QString RunTool(const QString& AProgram, const QStringList& AArgs) {
  QProcess process;
  process.start(AProgram, AArgs);
  if (!process.waitForFinished(60000) || process.exitCode() != 0) return "<failed>";
  return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace kometora::test
