// CUPS behind the print service, reached with a short connection timeout so that a missing or
// stalled server answers "none" quickly instead of holding up the game.
#include "platform/print_service.h"

#include <cups/cups.h>

#include <fstream>
#include <iterator>
#include <memory>

namespace {

// Passes print requests to the service that Current points to, which is the CUPS object until
// SetPrintService names another. Each CUPS request opens a connection of its own, and THttp closes
// it on every way out, so none is kept between requests. Without a connection, Printers answers
// nullopt and Submit a job with Id 0 and the error text.
constexpr int kConnectMilliseconds = 1500;

struct THttpClose {
  void operator()(http_t* http) const { httpClose(http); }
};
using THttp = std::unique_ptr<http_t, THttpClose>;

THttp ConnectToServer() {
  return THttp(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                            kConnectMilliseconds, nullptr));
}

class TCupsPrintService : public TPrintService {
 public:
  std::optional<std::vector<TPrinter>> Printers() override {
    const THttp http = ConnectToServer();
    if (!http) return std::nullopt;
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(http.get(), &dests);
    std::vector<TPrinter> printers;
    for (int i = 0; i < count; ++i) {
      // Instances are option sets of a printer, not printers of their own.
      if (dests[i].instance == nullptr)
        printers.push_back({dests[i].name, dests[i].is_default != 0});
    }
    // The names were copied into the TPrinter strings above, so the array can go.
    cupsFreeDests(count, dests);
    return printers;
  }

  TPrintJob Submit(const std::string& printer, const std::filesystem::path& pdf,
                   const std::string& title) override {
    const THttp http = ConnectToServer();
    if (!http) return {0, cupsLastErrorString()};
    const int id =
        cupsPrintFile2(http.get(), printer.c_str(), pdf.c_str(), title.c_str(), 0, nullptr);
    if (id <= 0) return {0, cupsLastErrorString()};
    return {id, {}};
  }
};

TCupsPrintService Cups;
TPrintService* Current = &Cups;

}  // namespace

TPrintService& PrintService() { return *Current; }

// The service is not owned: it must live until another one, or nullptr, is set here.
void SetPrintService(TPrintService* service) { Current = service != nullptr ? service : &Cups; }

TPrintJob TRecordingPrintService::Submit(const std::string& printer,
                                         const std::filesystem::path& pdf,
                                         const std::string& title) {
  std::ifstream in(pdf, std::ios::binary);
  // A file that cannot be opened is still recorded, with empty Bytes.
  Jobs.push_back(
      {printer, title,
       std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), pdf});
  // Counted after the job was added, so the first Id is 1 and 0 keeps its meaning of a refused
  // job.
  return {static_cast<int>(Jobs.size()), {}};
}
