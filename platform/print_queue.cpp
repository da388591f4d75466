#include "print_queue.h"

#include <cups/cups.h>

#include <algorithm>
#include <memory>

namespace printqueue {

namespace {

// A server that does not answer within this time counts as unreachable.
constexpr int kConnectTimeoutMs = 10000;

struct HttpClose {
    void operator()(http_t* http) const { httpClose(http); }
};
using Connection = std::unique_ptr<http_t, HttpClose>;

struct DestFree {
    void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
struct InfoFree {
    void operator()(cups_dinfo_t* info) const { cupsFreeDestInfo(info); }
};

Connection connectServer()
{
    return Connection(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                   kConnectTimeoutMs, nullptr));
}

bool succeeded(ipp_status_t status)
{
    return status <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

Submission failure(ipp_status_t status)
{
    Submission s;
    switch (status) {
    case IPP_STATUS_ERROR_NOT_FOUND: s.outcome = Outcome::NotFound; break;
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS: s.outcome = Outcome::NotAccepting; break;
    // libcups answers a lost or refused connection with service-unavailable.
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE: s.outcome = Outcome::Unreachable; break;
    default: s.outcome = Outcome::Refused; break;
    }
    s.serverText = QString::fromUtf8(cupsLastErrorString());
    return s;
}

}  // namespace

Submission submit(const QString& printer, const QString& title, const QByteArray& pdf,
                  const Options& options)
{
    const Connection http = connectServer();
    if (!http) {
        Submission s;
        s.outcome = Outcome::Unreachable;
        s.serverText = QString::fromUtf8(cupsLastErrorString());
        return s;
    }

    const qsizetype slash = printer.indexOf(QLatin1Char('/'));
    const QByteArray name = printer.left(slash).toUtf8();
    const QByteArray instance = slash >= 0 ? printer.mid(slash + 1).toUtf8() : QByteArray();
    const std::unique_ptr<cups_dest_t, DestFree> dest(
        cupsGetNamedDest(http.get(), name.constData(), instance.isEmpty() ? nullptr : instance.constData()));
    if (!dest) {
        const ipp_status_t status = cupsLastError();
        return failure(succeeded(status) ? IPP_STATUS_ERROR_NOT_FOUND : status);
    }
    const std::unique_ptr<cups_dinfo_t, InfoFree> info(cupsCopyDestInfo(http.get(), dest.get()));
    if (!info)
        return failure(cupsLastError());

    cups_option_t* jobOptions = nullptr;
    int optionCount = 0;
    for (const auto& [option, value] : options)
        optionCount = cupsAddOption(option.constData(), value.constData(), optionCount, &jobOptions);
    const QByteArray jobTitle = title.toUtf8();
    int jobId = 0;
    const ipp_status_t created = cupsCreateDestJob(http.get(), dest.get(), info.get(), &jobId,
                                                   jobTitle.constData(), optionCount, jobOptions);
    cupsFreeOptions(optionCount, jobOptions);
    if (!succeeded(created) || jobId <= 0)
        return failure(succeeded(created) ? IPP_STATUS_ERROR_INTERNAL : created);

    bool sent = cupsStartDestDocument(http.get(), dest.get(), info.get(), jobId, jobTitle.constData(),
                                      CUPS_FORMAT_PDF, 0, nullptr, 1)
                == HTTP_STATUS_CONTINUE;
    for (qsizetype at = 0; sent && at < pdf.size(); at += 65536) {
        const size_t length = size_t(std::min<qsizetype>(65536, pdf.size() - at));
        sent = cupsWriteRequestData(http.get(), pdf.constData() + at, length) == HTTP_STATUS_CONTINUE;
    }
    // Finishing reads the server's answer to the document, also after a failed write.
    const ipp_status_t finished = cupsFinishDestDocument(http.get(), dest.get(), info.get());
    if (sent && succeeded(finished)) {
        Submission s;
        s.outcome = Outcome::Queued;
        s.jobId = jobId;
        return s;
    }
    const Submission s = failure(succeeded(finished) ? IPP_STATUS_ERROR_INTERNAL : finished);
    cupsCancelDestJob(http.get(), dest.get(), jobId);
    return s;
}

bool serverReachable()
{
    return connectServer() != nullptr;
}

}  // namespace printqueue
