#include "print_queue.h"

#include <cups/cups.h>

#include <algorithm>
#include <cstring>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

namespace printqueue {

namespace {

using Clock = std::chrono::steady_clock;

// How long the calling thread waits before it lets events run (again).
constexpr auto kSlice = std::chrono::milliseconds(50);
// How often a worker waiting inside libcups asks whether to go on waiting, in seconds.
constexpr double kCheckInterval = 0.1;

// The libcups settings of a thread (libcups keeps them per thread): the worker asks the server
// the calling thread would ask, as the same user.
struct ServerSettings {
    QByteArray server;
    int port = 0;
    http_encryption_t encryption = HTTP_ENCRYPTION_IF_REQUESTED;
    QByteArray user;

    static ServerSettings ofThisThread()
    {
        return {QByteArray(cupsServer()), ippPort(), cupsEncryption(), QByteArray(cupsUser())};
    }

    void apply() const
    {
        cupsSetServer(server.constData());
        ippSetPort(port);
        cupsSetEncryption(encryption);
        cupsSetUser(user.constData());
        // Nobody answers a password prompt on a worker: a server that asks for one refuses.
        cupsSetPasswordCB2([](const char*, http_t*, const char*, const char*, void*) -> const char* { return nullptr; },
                           nullptr);
    }
};

// How long a worker waits for the server. Every answer (each step of a job, each block of a
// document taken) gives the server the whole limit again; stop() ends every wait at once.
class Patience {
public:
    explicit Patience(std::chrono::milliseconds limit) : m_limit(limit) { answered(); }

    void answered() { m_deadline.store((Clock::now() + m_limit).time_since_epoch().count()); }
    void stop() { m_stopped.store(true); }
    bool outOfTime() const { return Clock::now().time_since_epoch().count() >= m_deadline.load(); }
    bool givenUp() const { return m_stopped.load() || outOfTime(); }
    int millisecondsLeft() const
    {
        const auto left = Clock::duration(m_deadline.load()) - Clock::now().time_since_epoch();
        return int(std::clamp<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(left).count(), 1,
                                         24LL * 3600 * 1000));
    }

private:
    const Clock::duration m_limit;
    std::atomic<Clock::rep> m_deadline{0};
    std::atomic<bool> m_stopped{false};
};

// libcups calls this whenever a wait for the server has gone on for kCheckInterval.
int keepWaiting(http_t*, void* patience)
{
    return static_cast<const Patience*>(patience)->givenUp() ? 0 : 1;
}

struct HttpClose {
    void operator()(http_t* http) const { httpClose(http); }
};
using Connection = std::unique_ptr<http_t, HttpClose>;

struct InfoFree {
    void operator()(cups_dinfo_t* info) const { cupsFreeDestInfo(info); }
};

// A connection to the server whose every wait ends when `patience` gives up (which must outlive
// it).
Connection connectServer(Patience& patience)
{
    Connection http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                 patience.millisecondsLeft(), nullptr));
    if (http)
        httpSetTimeout(http.get(), kCheckInterval, keepWaiting, &patience);
    return http;
}

// The destinations the server lists, with the user's instances and default (lpoptions), as
// every CUPS client lists them.
class Destinations {
public:
    explicit Destinations(http_t* http) { m_count = cupsGetDests2(http, &m_list); }
    ~Destinations() { cupsFreeDests(m_count, m_list); }
    Destinations(const Destinations&) = delete;
    Destinations& operator=(const Destinations&) = delete;

    int count() const { return m_count; }
    const cups_dest_t& operator[](int i) const { return m_list[i]; }
    cups_dest_t* find(const QByteArray& name, const QByteArray& instance) const
    {
        return cupsGetDest(name.constData(), instance.isEmpty() ? nullptr : instance.constData(), m_count, m_list);
    }

private:
    cups_dest_t* m_list = nullptr;
    int m_count = 0;
};

bool succeeded(ipp_status_t status)
{
    return status <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

// Whether the server answered the last request (an answer that it has nothing is one).
bool answeredLast()
{
    const ipp_status_t status = cupsLastError();
    return succeeded(status) || status == IPP_STATUS_ERROR_NOT_FOUND;
}

// A list the server did not give: it stayed silent (or the wait was stopped), or it was gone.
Reach failedReach(const Patience& patience)
{
    return patience.givenUp() ? Reach::NoAnswer : Reach::Unreachable;
}

void splitName(const QString& printer, QByteArray& name, QByteArray& instance)
{
    const qsizetype slash = printer.indexOf(QLatin1Char('/'));
    name = printer.left(slash).toUtf8();
    instance = slash >= 0 ? printer.mid(slash + 1).toUtf8() : QByteArray();
}

// What a worker and the thread waiting for it share; the last of the two frees it.
template <class Result>
struct Errand {
    explicit Errand(std::chrono::milliseconds limit) : patience(limit) {}

    // Hands the result to the waiting thread; false when it has stopped waiting.
    bool deliver(Result r)
    {
        {
            std::lock_guard lock(mutex);
            if (abandoned)
                return false;
            result = std::move(r);
        }
        delivered.notify_all();
        return true;
    }

    Patience patience;
    std::mutex mutex;
    std::condition_variable delivered;
    std::optional<Result> result;
    bool abandoned = false;
};

// Runs `work` on a worker thread of its own and waits for the result it delivers, letting
// events run between slices. Nothing, and the reason in `ended`, when the caller cancelled or
// the server stayed silent past the limit; the worker then gives up by itself.
template <class Result>
std::optional<Result> ask(const Waiting& waiting, std::function<void(Errand<Result>&)> work, Reach& ended)
{
    auto errand = std::make_shared<Errand<Result>>(waiting.limit);
    try {
        std::thread([errand, settings = ServerSettings::ofThisThread(), work = std::move(work)] {
            settings.apply();
            try {
                work(*errand);
            } catch (...) {
                // Out of memory on the worker: the caller counts the server as silent.
            }
        }).detach();
    } catch (const std::system_error&) {
        ended = Reach::Unreachable;
        return std::nullopt;
    }

    std::unique_lock lock(errand->mutex);
    for (;;) {
        if (errand->delivered.wait_for(lock, kSlice, [&] { return errand->result.has_value(); }))
            return std::move(errand->result);
        if (errand->patience.outOfTime()) {
            ended = Reach::NoAnswer;
            break;
        }
        if (waiting.letEventsRun) {
            lock.unlock();
            const bool goOn = waiting.letEventsRun();
            lock.lock();
            if (errand->result)
                return std::move(errand->result);
            if (!goOn) {
                ended = Reach::Cancelled;
                break;
            }
        }
    }
    errand->abandoned = true;
    errand->patience.stop();
    return std::nullopt;
}

Submission failure(const Patience& patience, ipp_status_t status)
{
    Submission s;
    if (patience.givenUp()) {
        s.outcome = Outcome::Unreachable;
        return s;
    }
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

// Hands the job over on the worker; returns the job id once the server created the job, so
// that a job the caller no longer waits for can be cancelled.
Submission handOver(http_t* http, Patience& patience, cups_dest_t* dest, const QByteArray& title,
                    const QByteArray& pdf, const Options& options, int& jobId)
{
    const std::unique_ptr<cups_dinfo_t, InfoFree> info(cupsCopyDestInfo(http, dest));
    if (!info)
        return failure(patience, cupsLastError());
    patience.answered();

    cups_option_t* jobOptions = nullptr;
    int optionCount = 0;
    for (const auto& [option, value] : options)
        optionCount = cupsAddOption(option.constData(), value.constData(), optionCount, &jobOptions);
    const ipp_status_t created = cupsCreateDestJob(http, dest, info.get(), &jobId, title.constData(), optionCount,
                                                   jobOptions);
    cupsFreeOptions(optionCount, jobOptions);
    if (!succeeded(created) || jobId <= 0)
        return failure(patience, succeeded(created) ? IPP_STATUS_ERROR_INTERNAL : created);
    patience.answered();

    bool sent = cupsStartDestDocument(http, dest, info.get(), jobId, title.constData(), CUPS_FORMAT_PDF, 0, nullptr, 1)
                == HTTP_STATUS_CONTINUE;
    for (qsizetype at = 0; sent && at < pdf.size(); at += 65536) {
        const size_t length = size_t(std::min<qsizetype>(65536, pdf.size() - at));
        sent = cupsWriteRequestData(http, pdf.constData() + at, length) == HTTP_STATUS_CONTINUE;
        if (sent)
            patience.answered();
    }
    // Finishing reads the server's answer to the document, also after a failed write.
    const ipp_status_t finished = cupsFinishDestDocument(http, dest, info.get());
    if (sent && succeeded(finished) && !patience.givenUp()) {
        Submission s;
        s.outcome = Outcome::Queued;
        s.jobId = jobId;
        return s;
    }
    return failure(patience, succeeded(finished) ? IPP_STATUS_ERROR_INTERNAL : finished);
}

// Lists the server's destinations on a worker and hands them, with the connection, to `answer`,
// which fills the rest of the result (and may still find the server silent). The result's
// reach says why there is nothing when the server could not be reached, stayed silent or the
// caller cancelled.
template <class Result>
Result askDestinations(const Waiting& waiting,
                       std::function<void(Result&, http_t*, const Destinations&, Patience&)> answer)
{
    Reach ended = Reach::Cancelled;
    std::optional<Result> got = ask<Result>(
        waiting,
        [answer = std::move(answer)](Errand<Result>& errand) {
            Result result;   // Unreachable until the server answers
            Patience& patience = errand.patience;
            if (const Connection http = connectServer(patience)) {
                const Destinations dests(http.get());
                if (patience.givenUp() || (dests.count() == 0 && !answeredLast())) {
                    result.reach = failedReach(patience);
                } else {
                    patience.answered();
                    result.reach = Reach::Answered;
                    answer(result, http.get(), dests, patience);
                }
            }
            errand.deliver(std::move(result));
        },
        ended);
    if (got)
        return std::move(*got);
    Result none;
    none.reach = ended;
    return none;
}

}  // namespace

PrinterList listPrinters(const Waiting& waiting)
{
    return askDestinations<PrinterList>(waiting, [](PrinterList& list, http_t*, const Destinations& dests, Patience&) {
        for (int i = 0; i < dests.count(); ++i) {
            const cups_dest_t& d = dests[i];
            Printer p;
            p.name = QString::fromUtf8(d.name);
            if (d.instance)
                p.name += QLatin1Char('/') + QString::fromUtf8(d.instance);
            p.location = QString::fromUtf8(cupsGetOption("printer-location", d.num_options, d.options));
            p.isDefault = d.is_default != 0;
            list.printers.push_back(std::move(p));
        }
    });
}

PaperList paperSizes(const QString& printer, const Waiting& waiting)
{
    QByteArray name, instance;
    splitName(printer, name, instance);
    return askDestinations<PaperList>(
        waiting, [name, instance](PaperList& papers, http_t* http, const Destinations& dests, Patience& patience) {
            cups_dest_t* dest = dests.find(name, instance);
            papers.listed = dest != nullptr;
            const std::unique_ptr<cups_dinfo_t, InfoFree> info(dest ? cupsCopyDestInfo(http, dest) : nullptr);
            if (patience.givenUp() || (dest && !info && !answeredLast())) {
                papers.reach = failedReach(patience);
                return;
            }
            // A queue that gives no media reports no paper sizes.
            ipp_attribute_t* media = info ? cupsFindDestSupported(http, dest, info.get(), "media") : nullptr;
            for (int i = 0; media && i < ippGetCount(media); ++i) {
                const char* keyword = ippGetString(media, i, nullptr);
                if (!keyword)
                    continue;
                if (!strncmp(keyword, "custom_min_", 11) || !strncmp(keyword, "custom_max_", 11)) {
                    papers.customSizes = true;
                } else if (const pwg_media_t* size = pwgMediaForPWG(keyword)) {
                    papers.sizes.push_back(Paper{QByteArray(keyword), size->width, size->length});
                }
            }
        });
}

Submission submit(const QString& printer, const QString& title, const QByteArray& pdf, const Options& options,
                  const Waiting& waiting)
{
    QByteArray name, instance;
    splitName(printer, name, instance);
    const std::chrono::milliseconds limit = waiting.limit;
    Reach ended = Reach::Cancelled;
    std::optional<Submission> handed = ask<Submission>(
        waiting,
        [name, instance, title = title.toUtf8(), pdf, options, limit](Errand<Submission>& errand) {
            Patience& patience = errand.patience;
            const Connection http = connectServer(patience);
            if (!http) {
                Submission s;
                s.outcome = Outcome::Unreachable;
                s.serverText = QString::fromUtf8(cupsLastErrorString());
                errand.deliver(s);
                return;
            }
            const Destinations dests(http.get());
            cups_dest_t* dest = dests.find(name, instance);
            if (!dest) {
                // Not listed by a server that answered; otherwise the server was lost or silent.
                const bool answered = dests.count() > 0 || answeredLast();
                errand.deliver(failure(patience, answered ? IPP_STATUS_ERROR_NOT_FOUND
                                                          : IPP_STATUS_ERROR_SERVICE_UNAVAILABLE));
                return;
            }
            patience.answered();
            int jobId = 0;
            const Submission s = handOver(http.get(), patience, dest, title, pdf, options, jobId);
            const bool taken = errand.deliver(s);
            if (jobId > 0 && (s.outcome != Outcome::Queued || !taken)) {
                // A job that failed, or that the caller no longer waits for, is cancelled over a
                // connection of its own, before the one that carried it is closed (the server
                // would abort the job itself then, and refuse the cancel).
                Patience cancelling(limit);
                if (const Connection again = connectServer(cancelling))
                    cupsCancelDestJob(again.get(), dest, jobId);
            }
        },
        ended);
    if (handed)
        return std::move(*handed);
    Submission s;
    s.outcome = ended == Reach::Cancelled ? Outcome::Cancelled : Outcome::Unreachable;
    return s;
}

}  // namespace printqueue
