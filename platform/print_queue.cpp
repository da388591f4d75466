#include "print_queue.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

namespace printqueue {

struct DestinationAccess {
    static Destination make(std::shared_ptr<const cups_dest_t> dest)
    {
        Destination d;
        d.m_dest = std::move(dest);
        return d;
    }
    static std::shared_ptr<const cups_dest_t> get(const Destination& d)
    {
        return std::static_pointer_cast<const cups_dest_t>(d.m_dest);
    }
};

namespace {

using Clock = std::chrono::steady_clock;

// How long the calling thread waits before it lets events run (again).
constexpr auto kSlice = std::chrono::milliseconds(50);
// How often a watch looks for signs of the server's life.
constexpr auto kLook = std::chrono::milliseconds(100);
// libcups's own wait on a connection is this much longer than the watch's limit, so it never
// ends a wait that the watch would let go on. It only ends a wait on a socket that libcups
// opened again by itself (for the next request of a call, after the watch ended the connection),
// which the watch does not hold.
constexpr auto kLibcupsMargin = std::chrono::seconds(5);
// How long a job's cancel waits before it asks a server out of reach again.
constexpr auto kRetry = std::chrono::milliseconds(250);
// A document goes out in pieces of this size, each sent on its own: each piece the server takes
// frees room for the next, so the server's taking shows in time even when it takes a few hundred
// bytes a second (a local socket frees the room of a piece only once it is read whole).
constexpr qsizetype kPiece = 4096;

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

int socketQueue(int socket, unsigned long request)
{
    int bytes = 0;
    return socket >= 0 && ioctl(socket, request, &bytes) == 0 ? bytes : 0;
}

// Watches one connection to the server beside the thread that uses it, and ends the connection
// (shuts its socket down, so that libcups returns at once) once the server has been silent for
// the limit or the caller cancelled. Signs of life, looked for every kLook:
//  - the server took some of what was sent: the bytes not yet taken (SIOCOUTQ: not read over a
//    local socket; over TCP not acknowledged by the server's system, which acknowledges what
//    its buffers take, read by its program or not) went down;
//  - something arrived that libcups has not read yet (SIOCINQ changed);
//  - libcups read or wrote (httpGetActivity, in whole seconds: a second that is not over yet
//    counts as lively). A read or write starts when the one before ended, so this also tells a
//    document's piece taken while the next one filled its room at once.
// Before a connection is attached, the connection attempt bounds the wait by itself; the watch
// then gives up only when that bound has long passed (a name that cannot be resolved).
class Watch {
public:
    enum class End { None, Silent, Cancelled };

    explicit Watch(std::chrono::milliseconds limit)
        : m_limit(limit), m_lastLife(Clock::now()), m_thread([this] { run(); })
    {
    }
    ~Watch()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        m_thread.join();
        release();
    }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    std::chrono::milliseconds limit() const { return m_limit; }

    // The connection to watch until release(), with the socket it has now: a private duplicate
    // of it, so that the watch never touches a descriptor libcups may have closed meanwhile.
    void attach(http_t* http)
    {
        std::lock_guard lock(m_mutex);
        m_http = http;
        m_socket = fcntl(httpGetFd(http), F_DUPFD_CLOEXEC, 0);
        m_activity = httpGetActivity(http);
        m_unsent = socketQueue(m_socket, SIOCOUTQ);
        m_unread = socketQueue(m_socket, SIOCINQ);
        m_lastLife = Clock::now();
        if (m_end.load() != End::None)
            shutDown();
    }

    // Stops watching the connection: it may be closed then.
    void release()
    {
        std::lock_guard lock(m_mutex);
        m_http = nullptr;
        if (m_socket >= 0)
            ::close(m_socket);
        m_socket = -1;
    }

    // The caller stopped waiting: the connection ends at once.
    void cancel()
    {
        std::lock_guard lock(m_mutex);
        End none = End::None;
        m_end.compare_exchange_strong(none, End::Cancelled);
        shutDown();
    }

    End end() const { return m_end.load(); }

    // How long the server has been silent: since the last sign of life, or since the watch
    // began.
    Clock::duration silentFor()
    {
        std::lock_guard lock(m_mutex);
        return Clock::now() - m_lastLife;
    }

private:
    void run()
    {
        std::unique_lock lock(m_mutex);
        while (!m_stopping) {
            m_wake.wait_for(lock, kLook);
            if (!m_stopping && m_end.load() == End::None)
                look();
        }
    }

    // Under the mutex.
    void look()
    {
        const Clock::time_point now = Clock::now();
        if (!m_http) {
            if (now - m_lastLife >= m_limit + kLibcupsMargin)
                m_end = End::Silent;
            return;
        }
        // Read while the worker may be inside libcups: a whole time_t that only the worker writes.
        const time_t activity = httpGetActivity(m_http);
        const int unsent = socketQueue(m_socket, SIOCOUTQ);
        const int unread = socketQueue(m_socket, SIOCINQ);
        const bool life = activity != m_activity || activity >= std::time(nullptr) || unsent < m_unsent
                          || unread != m_unread;
        m_activity = activity;
        m_unsent = unsent;
        m_unread = unread;
        if (life) {
            m_lastLife = now;
        } else if (now - m_lastLife >= m_limit) {
            m_end = End::Silent;
            shutDown();
        }
    }

    void shutDown()
    {
        if (m_socket >= 0)
            ::shutdown(m_socket, SHUT_RDWR);
    }

    const std::chrono::milliseconds m_limit;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    http_t* m_http = nullptr;
    int m_socket = -1;
    time_t m_activity = 0;
    int m_unsent = 0;
    int m_unread = 0;
    Clock::time_point m_lastLife;
    std::atomic<End> m_end{End::None};
    std::thread m_thread;   // last: it runs on the members above
};

// libcups asks this when one of its waits has gone on for the limit and more.
int keepWaiting(http_t*, void* watch)
{
    return static_cast<const Watch*>(watch)->end() == Watch::End::None ? 1 : 0;
}

// A connection to the server under a watch (which must outlive it).
class Link {
public:
    explicit Link(Watch& watch) : m_watch(watch)
    {
        const auto limit = watch.limit();
        m_http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, int(limit.count()),
                              nullptr);
        if (!m_http)
            return;
        const std::chrono::duration<double> wait = limit + kLibcupsMargin;
        httpSetTimeout(m_http, wait.count(), keepWaiting, &watch);
        watch.attach(m_http);
    }
    ~Link()
    {
        if (m_http) {
            m_watch.release();
            httpClose(m_http);
        }
    }
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    explicit operator bool() const { return m_http != nullptr; }
    http_t* get() const { return m_http; }

private:
    Watch& m_watch;
    http_t* m_http = nullptr;
};

struct InfoFree {
    void operator()(cups_dinfo_t* info) const { cupsFreeDestInfo(info); }
};

struct DestFree {
    void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};

// A destination of one's own, as cupsCopyDest makes it.
std::unique_ptr<cups_dest_t, DestFree> copyOf(const cups_dest_t& dest)
{
    cups_dest_t* copy = nullptr;
    cupsCopyDest(const_cast<cups_dest_t*>(&dest), 0, &copy);
    return std::unique_ptr<cups_dest_t, DestFree>(copy);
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

// A question the server did not answer: the watch ended it (silence, or the caller), else the
// server was gone or out of reach.
Reach failedReach(const Watch& watch)
{
    switch (watch.end()) {
    case Watch::End::Silent: return Reach::NoAnswer;
    case Watch::End::Cancelled: return Reach::Cancelled;
    case Watch::End::None: break;
    }
    return Reach::Unreachable;
}

void splitName(const QString& printer, QByteArray& name, QByteArray& instance)
{
    const qsizetype slash = printer.indexOf(QLatin1Char('/'));
    name = printer.left(slash).toUtf8();
    instance = slash >= 0 ? printer.mid(slash + 1).toUtf8() : QByteArray();
}

// What a worker and the thread waiting for it share; the last of the two frees it. The watch
// of the worker's connection lives here, so that the waiting thread can cancel it and see it
// end.
template <class Result>
struct Errand {
    explicit Errand(std::chrono::milliseconds limit) : watch(limit) {}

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

    void abandon()
    {
        std::lock_guard lock(mutex);
        abandoned = true;
    }

    Watch watch;
    std::mutex mutex;
    std::condition_variable delivered;
    std::optional<Result> result;
    bool abandoned = false;
};

// Runs `work` on a worker thread of its own, asking the server the calling thread would ask.
// Nothing when no thread could be started.
template <class Result>
std::shared_ptr<Errand<Result>> start(std::chrono::milliseconds limit, std::function<void(Errand<Result>&)> work)
{
    try {
        auto errand = std::make_shared<Errand<Result>>(limit);
        std::thread([errand, settings = ServerSettings::ofThisThread(), work = std::move(work)] {
            settings.apply();
            try {
                work(*errand);
            } catch (...) {
                // Out of memory or threads on the worker: the caller counts the server as silent.
            }
        }).detach();
        return errand;
    } catch (const std::system_error&) {
        return nullptr;
    }
}

// Waits for the result of an errand, letting events run between slices. Nothing, and the
// reason in `ended`, when the caller cancelled or the server stayed silent for the limit; the
// worker then ends by itself. Nothing and NoAnswer, with the errand going on (not abandoned),
// once the server has been silent for `patience` when that is shorter than the limit.
template <class Result>
std::optional<Result> await(Errand<Result>& errand, const std::function<bool()>& letEventsRun, Reach& ended,
                            std::optional<Clock::duration> patience = std::nullopt)
{
    std::unique_lock lock(errand.mutex);
    for (;;) {
        if (errand.delivered.wait_for(lock, kSlice, [&] { return errand.result.has_value(); }))
            return std::move(errand.result);
        if (errand.watch.end() == Watch::End::Silent) {
            ended = Reach::NoAnswer;
            break;
        }
        if (patience && errand.watch.silentFor() >= *patience) {
            ended = Reach::NoAnswer;
            return std::nullopt;
        }
        if (letEventsRun) {
            lock.unlock();
            const bool goOn = letEventsRun();
            lock.lock();
            if (errand.result)
                return std::move(errand.result);
            if (!goOn) {
                ended = Reach::Cancelled;
                errand.watch.cancel();
                break;
            }
        }
    }
    errand.abandoned = true;
    return std::nullopt;
}

template <class Result>
std::optional<Result> ask(const Waiting& waiting, std::function<void(Errand<Result>&)> work, Reach& ended)
{
    const auto errand = start<Result>(waiting.limit, std::move(work));
    if (!errand) {
        ended = Reach::Unreachable;
        return std::nullopt;
    }
    return await(*errand, waiting.letEventsRun, ended);
}

// Whether libcups failed because the server closed the connection or it broke.
bool connectionLost(http_t* http, ipp_status_t status)
{
    const int error = httpError(http);
    return status == IPP_STATUS_ERROR_INTERNAL
           && (error == EPIPE || error == ECONNRESET || error == ECONNABORTED || error == ENOTCONN);
}

Submission failure(const Watch& watch, ipp_status_t status, http_t* http = nullptr)
{
    Submission s;
    switch (watch.end()) {
    case Watch::End::Silent: s.outcome = Outcome::Unreachable; return s;
    case Watch::End::Cancelled: s.outcome = Outcome::Cancelled; return s;
    case Watch::End::None: break;
    }
    if (http && connectionLost(http, status))
        status = IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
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
// that a job that fails or that the caller no longer waits for can be cancelled.
Submission handOver(http_t* http, const Watch& watch, cups_dest_t* dest, const QByteArray& title,
                    const QByteArray& pdf, const Options& options, int& jobId)
{
    const std::unique_ptr<cups_dinfo_t, InfoFree> info(cupsCopyDestInfo(http, dest));
    if (!info)
        return failure(watch, cupsLastError(), http);

    cups_option_t* jobOptions = nullptr;
    int optionCount = 0;
    for (const auto& [option, value] : options)
        optionCount = cupsAddOption(option.constData(), value.constData(), optionCount, &jobOptions);
    const ipp_status_t created = cupsCreateDestJob(http, dest, info.get(), &jobId, title.constData(), optionCount,
                                                   jobOptions);
    cupsFreeOptions(optionCount, jobOptions);
    if (!succeeded(created) || jobId <= 0)
        return failure(watch, succeeded(created) ? IPP_STATUS_ERROR_INTERNAL : created, http);

    // The document goes as cupsStartDestDocument sends it, but with its length rather than in
    // chunks: a scheduler that finds a chunk's header without its data for a second (a link that
    // stalls) takes the document as ended there and prints it cut short. The queue's URI is the
    // one cupsCopyDestInfo settled on for the job.
    const char* uri = cupsGetOption("printer-uri-supported", dest->num_options, dest->options);
    char scheme[32], userpass[256], host[256], resource[1024];
    int port = 0;
    if (!uri
        || httpSeparateURI(HTTP_URI_CODING_ALL, uri, scheme, sizeof scheme, userpass, sizeof userpass, host,
                           sizeof host, &port, resource, sizeof resource)
               < HTTP_URI_STATUS_OK)
        return failure(watch, IPP_STATUS_ERROR_INTERNAL, http);
    ipp_t* request = ippNewRequest(IPP_OP_SEND_DOCUMENT);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "document-name", nullptr, title.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, CUPS_FORMAT_PDF);
    ippAddBoolean(request, IPP_TAG_OPERATION, "last-document", 1);
    bool sent = cupsSendRequest(http, request, resource, ippLength(request) + size_t(pdf.size()))
                == HTTP_STATUS_CONTINUE;
    ippDelete(request);
    for (qsizetype at = 0; sent && at < pdf.size(); at += kPiece) {
        const size_t length = size_t(std::min(kPiece, pdf.size() - at));
        sent = cupsWriteRequestData(http, pdf.constData() + at, length) == HTTP_STATUS_CONTINUE
               && httpFlushWrite(http) >= 0;
    }
    // The server's answer to the document is read also after a failed write. No answer (the
    // connection ended first) is no success, whatever libcups heard last.
    ipp_t* answer = cupsGetResponse(http, resource);
    const ipp_status_t finished = answer                        ? ippGetStatusCode(answer)
                                  : succeeded(cupsLastError()) ? IPP_STATUS_ERROR_INTERNAL
                                                               : cupsLastError();
    ippDelete(answer);
    if (sent && succeeded(finished) && watch.end() == Watch::End::None) {
        Submission s;
        s.outcome = Outcome::Queued;
        s.jobId = jobId;
        return s;
    }
    return failure(watch, succeeded(finished) ? IPP_STATUS_ERROR_INTERNAL : finished, http);
}

// Cancels a job on the server over a connection of its own, under a watch of its own: the
// caller has stopped waiting, and only the server's silence ends this request. A server out of
// reach (restarting, after it dropped the job's connection) is asked again until the limit has
// passed, so that the job does not wait there for its document.
void cancelJob(cups_dest_t* dest, int jobId, std::chrono::milliseconds limit)
{
    const Clock::time_point giveUp = Clock::now() + limit;
    for (;;) {
        Watch watch(limit);
        bool lost = true;
        if (const Link link(watch); link) {
            const ipp_status_t status = cupsCancelDestJob(link.get(), dest, jobId);
            lost = status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || connectionLost(link.get(), status);
        }
        if (!lost || watch.end() != Watch::End::None || Clock::now() >= giveUp)
            return;
        std::this_thread::sleep_for(kRetry);
    }
}

// Lists the server's printers on a worker. The list's reach says why there is none when the
// server could not be reached, stayed silent or the caller cancelled.
void listPrintersErrand(Errand<PrinterList>& errand)
{
    PrinterList list;   // Unreachable until the server answers
    const Watch& watch = errand.watch;
    if (const Link link(errand.watch); link) {
        const Destinations dests(link.get());
        if (watch.end() == Watch::End::None && (dests.count() > 0 || answeredLast())) {
            list.reach = Reach::Answered;
            for (int i = 0; i < dests.count(); ++i) {
                const cups_dest_t& d = dests[i];
                Printer p;
                p.name = QString::fromUtf8(d.name);
                if (d.instance)
                    p.name += QLatin1Char('/') + QString::fromUtf8(d.instance);
                p.location = QString::fromUtf8(cupsGetOption("printer-location", d.num_options, d.options));
                p.isDefault = d.is_default != 0;
                p.destination = DestinationAccess::make(std::shared_ptr<const cups_dest_t>(copyOf(d)));
                list.printers.push_back(std::move(p));
            }
        } else {
            list.reach = failedReach(watch);
        }
    } else {
        list.reach = failedReach(watch);
    }
    errand.deliver(std::move(list));
}

// Where a request about a printer goes: the destination it was listed with, else the one the
// server lists by its name ("name" or "name/instance"). Nothing when there is none; `answered`
// then says whether the server listed its printers at all (else it was lost or silent).
std::unique_ptr<cups_dest_t, DestFree> destinationOf(http_t* http, const Printer& printer, bool& answered)
{
    answered = true;
    if (const std::shared_ptr<const cups_dest_t> listed = DestinationAccess::get(printer.destination))
        return copyOf(*listed);
    QByteArray name, instance;
    splitName(printer.name, name, instance);
    const Destinations dests(http);
    if (const cups_dest_t* found = dests.find(name, instance))
        return copyOf(*found);
    answered = dests.count() > 0 || answeredLast();
    return nullptr;
}

// The paper sizes of a destination's media-supported (none when it gives no media).
void readPaperSizes(PaperList& papers, http_t* http, cups_dest_t* dest, cups_dinfo_t* info)
{
    ipp_attribute_t* media = cupsFindDestSupported(http, dest, info, "media");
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
}

}  // namespace

struct PrinterQuestion::State {
    std::shared_ptr<Errand<PrinterList>> errand;
};

PrinterQuestion::PrinterQuestion(std::chrono::milliseconds limit)
    : m_state(std::make_shared<State>(State{start<PrinterList>(limit, listPrintersErrand)}))
{
}

PrinterQuestion::~PrinterQuestion()
{
    if (m_state && m_state->errand)
        m_state->errand->abandon();
}

PrinterQuestion::PrinterQuestion(PrinterQuestion&&) noexcept = default;

PrinterQuestion& PrinterQuestion::operator=(PrinterQuestion&& other) noexcept
{
    if (this != &other) {
        if (m_state && m_state->errand)
            m_state->errand->abandon();
        m_state = std::move(other.m_state);
    }
    return *this;
}

bool PrinterQuestion::ended() const
{
    if (!m_state || !m_state->errand)
        return true;
    Errand<PrinterList>& errand = *m_state->errand;
    std::lock_guard lock(errand.mutex);
    return errand.result.has_value() || errand.watch.end() == Watch::End::Silent;
}

PrinterList PrinterQuestion::take(const std::function<bool()>& letEventsRun,
                                  std::optional<std::chrono::milliseconds> patience)
{
    PrinterList list;
    if (!m_state || !m_state->errand)
        return list;
    Reach ended = Reach::Cancelled;
    const std::shared_ptr<State> state = m_state;   // kept while events run, whatever they do
    Errand<PrinterList>& errand = *state->errand;
    std::optional<PrinterList> got = await(errand, letEventsRun, ended,
                                           patience ? std::optional<Clock::duration>(*patience) : std::nullopt);
    if (!got && !errand.abandoned) {
        list.reach = ended;   // out of patience: the question goes on
        return list;
    }
    if (m_state == state)
        m_state.reset();
    if (got)
        return std::move(*got);
    list.reach = ended;
    return list;
}

PrinterList listPrinters(const Waiting& waiting)
{
    return PrinterQuestion(waiting.limit).take(waiting.letEventsRun);
}

PaperList paperSizes(const Printer& printer, const Waiting& waiting)
{
    Reach ended = Reach::Cancelled;
    std::optional<PaperList> got = ask<PaperList>(
        waiting,
        [printer](Errand<PaperList>& errand) {
            PaperList papers;   // Unreachable until the server answers
            const Watch& watch = errand.watch;
            if (const Link link(errand.watch); link) {
                bool answered = false;
                const std::unique_ptr<cups_dest_t, DestFree> dest = destinationOf(link.get(), printer, answered);
                const std::unique_ptr<cups_dinfo_t, InfoFree> info(dest ? cupsCopyDestInfo(link.get(), dest.get())
                                                                        : nullptr);
                if (watch.end() != Watch::End::None || !answered || (dest && !info && !answeredLast())) {
                    papers.reach = failedReach(watch);
                } else {
                    papers.reach = Reach::Answered;
                    papers.listed = dest != nullptr;
                    if (info)
                        readPaperSizes(papers, link.get(), dest.get(), info.get());
                }
            } else {
                papers.reach = failedReach(watch);
            }
            errand.deliver(std::move(papers));
        },
        ended);
    if (got)
        return std::move(*got);
    PaperList none;
    none.reach = ended;
    return none;
}

Submission submit(const Printer& printer, const QString& title, const QByteArray& pdf, const Options& options,
                  const Waiting& waiting)
{
    const std::chrono::milliseconds limit = waiting.limit;
    Reach ended = Reach::Cancelled;
    std::optional<Submission> handed = ask<Submission>(
        waiting,
        [printer, title = title.toUtf8(), pdf, options, limit](Errand<Submission>& errand) {
            const Watch& watch = errand.watch;
            const Link link(errand.watch);
            if (!link) {
                Submission s;
                s.outcome = watch.end() == Watch::End::Cancelled ? Outcome::Cancelled : Outcome::Unreachable;
                s.serverText = QString::fromUtf8(cupsLastErrorString());
                errand.deliver(s);
                return;
            }
            bool answered = false;
            const std::unique_ptr<cups_dest_t, DestFree> dest = destinationOf(link.get(), printer, answered);
            if (!dest) {
                // Not listed by a server that answered; otherwise the server was lost or silent.
                errand.deliver(failure(watch, answered ? IPP_STATUS_ERROR_NOT_FOUND
                                                       : IPP_STATUS_ERROR_SERVICE_UNAVAILABLE));
                return;
            }
            int jobId = 0;
            const Submission s = handOver(link.get(), watch, dest.get(), title, pdf, options, jobId);
            const bool taken = errand.deliver(s);
            // A job that failed, or that the caller no longer waits for, is cancelled over a
            // connection of its own, before the one that carried it is closed.
            if (jobId > 0 && (s.outcome != Outcome::Queued || !taken))
                cancelJob(dest.get(), jobId, limit);
        },
        ended);
    if (handed)
        return std::move(*handed);
    Submission s;
    s.outcome = ended == Reach::Cancelled ? Outcome::Cancelled : Outcome::Unreachable;
    return s;
}

}  // namespace printqueue
