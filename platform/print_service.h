// The system's print service: the printers it offers and one job per printout. CUPS serves the
// game; tests put a recording stand-in in its place.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct TPrinter {
  std::string Name;  // UTF-8, as the service names it
  bool IsDefault = false;
};

// A job the service took (Id above 0), or why it refused one.
struct TPrintJob {
  int Id = 0;
  std::string Error;
};

class TPrintService {
 public:
  virtual ~TPrintService() = default;
  // nullopt when no print service answers; an empty list when it has no printer.
  virtual std::optional<std::vector<TPrinter>> Printers() = 0;
  // Sends the PDF file as one job titled `title` (UTF-8); the file may go once this returns.
  virtual TPrintJob Submit(const std::string& printer, const std::filesystem::path& pdf,
                           const std::string& title) = 0;
};

// CUPS, unless a test has put another service in its place.
TPrintService& PrintService();
// nullptr puts CUPS back.
void SetPrintService(TPrintService* service);

// Answers with the printers it was given (or as absent) and keeps every job with its file's
// bytes, read at submission.
class TRecordingPrintService : public TPrintService {
 public:
  struct TJob {
    std::string Printer, Title, Bytes;
    std::filesystem::path File;
  };

  std::optional<std::vector<TPrinter>> Offered;
  std::vector<TJob> Jobs;

  std::optional<std::vector<TPrinter>> Printers() override { return Offered; }
  TPrintJob Submit(const std::string& printer, const std::filesystem::path& pdf,
                   const std::string& title) override;
};
