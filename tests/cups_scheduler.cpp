#include "cups_scheduler.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <arpa/inet.h>
#include <cups/cups.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "test_support.h"

namespace testsupport {

namespace {

// The PPD below names gziptoany without a folder, so missing() looks for it here.
const QString kFilterFolder = QStringLiteral("/usr/lib/cups/filter");

// The search path comes first, then the sbin folders, which an ordinary user's path often lacks.
// The result is empty when cupsd is in neither.
QString cupsdProgram()
{
    const QString inPath = QStandardPaths::findExecutable(QStringLiteral("cupsd"));
    return !inPath.isEmpty() ? inPath
                             : QStandardPaths::findExecutable(QStringLiteral("cupsd"),
                                                              {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
}

// A printer that takes PDF and hands it on unchanged (gziptoany copies a document that is not
// compressed), A4 and A3.
const char* const kPassThroughPpd =
    "*PPD-Adobe: \"4.3\"\n"
    "*FormatVersion: \"4.3\"\n"
    "*FileVersion: \"1.0\"\n"
    "*LanguageVersion: English\n"
    "*LanguageEncoding: ISOLatin1\n"
    "*PCFileName: \"FILEPDF.PPD\"\n"
    "*Manufacturer: \"Test\"\n"
    "*Product: \"(PDF file)\"\n"
    "*ModelName: \"PDF file\"\n"
    "*ShortNickName: \"PDF file\"\n"
    "*NickName: \"PDF file\"\n"
    "*PSVersion: \"(3010.000) 0\"\n"
    "*LanguageLevel: \"3\"\n"
    "*ColorDevice: True\n"
    "*DefaultColorSpace: RGB\n"
    "*FileSystem: False\n"
    "*Throughput: \"1\"\n"
    "*cupsFilter2: \"application/pdf application/pdf 0 gziptoany\"\n"
    "*OpenUI *PageSize/Media Size: PickOne\n"
    "*OrderDependency: 10 AnySetup *PageSize\n"
    "*DefaultPageSize: A4\n"
    "*PageSize A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
    "*PageSize A3/A3: \"<</PageSize[842 1191]>>setpagedevice\"\n"
    "*CloseUI: *PageSize\n"
    "*DefaultImageableArea: A4\n"
    "*ImageableArea A4: \"0 0 595 842\"\n"
    "*ImageableArea A3: \"0 0 842 1191\"\n"
    "*DefaultPaperDimension: A4\n"
    "*PaperDimension A4: \"595 842\"\n"
    "*PaperDimension A3: \"842 1191\"\n";

struct HttpClose {
    void operator()(http_t* http) const { httpClose(http); }
};
using Connection = std::unique_ptr<http_t, HttpClose>;

// A host that starts with a slash is taken by libcups as a domain socket path. The attempt is
// given up after 5 seconds, and the result is then null, so callers test it before use.
Connection connectTo(const QString& socket)
{
    return Connection(httpConnect2(socket.toUtf8().constData(), ippPort(), nullptr, AF_UNSPEC,
                                   HTTP_ENCRYPTION_IF_REQUESTED, 1, 5000, nullptr));
}

}  // namespace

// Returns the reason why the scheduler cannot be used, or an empty string when both programs are
// there.
QString CupsScheduler::missing()
{
    if (cupsdProgram().isEmpty())
        return QStringLiteral("the CUPS scheduler (cupsd, package cups-daemon) is not installed");
    if (!QFile::exists(kFilterFolder + QStringLiteral("/gziptoany")))
        return QStringLiteral("the CUPS filter gziptoany (package cups-core-drivers) is not installed");
    return QString();
}

CupsScheduler::CupsScheduler(const QStringList& queues, const QStringList& a4Only)
    : m_dir(QDir::tempPath() + QStringLiteral("/vokt-cups-XXXXXX")), m_queues(queues), m_a4Only(a4Only)
{
    // Whether the variable was set is kept apart from its value, so the destructor can remove it
    // again instead of leaving it set but empty.
    m_hadServer = qEnvironmentVariableIsSet("CUPS_SERVER");
    m_previousServer = qgetenv("CUPS_SERVER");
    // Both output channels go into one file, which log() reads back.
    m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
    m_cupsd.setStandardOutputFile(path(QStringLiteral("cupsd.out")));
    // The scheduler ends when the thread that started it does, so a test process that dies
    // (killed, or crashed under a sanitizer) leaves none behind. A parent gone before the
    // request was made is seen at once.
    const pid_t parent = getpid();
    // This runs in the child between fork and exec, so it keeps to plain system calls; the death
    // signal setting stays in force across the exec. _exit skips the exit handlers the child
    // inherited from the test process.
    m_cupsd.setChildProcessModifier([parent] {
        if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent)
            _exit(127);
    });
    writeConfiguration();
}

// The scheduler is stopped first, while its folder still exists. The null server name at the end
// makes libcups forget the socket and work out its default again from the restored environment.
CupsScheduler::~CupsScheduler()
{
    stop();
    if (m_hadServer)
        qputenv("CUPS_SERVER", m_previousServer);
    else
        qunsetenv("CUPS_SERVER");
    cupsSetServer(nullptr);
}

// Fills the folder with what cupsd reads at its start: two configuration files, the list of
// printers and one PPD for each queue. It has to run before start(), and gives false at the first
// file that cannot be written.
bool CupsScheduler::writeConfiguration()
{
    // Filters run as the scheduler's user ("lp" when it runs as root): they pass through here.
    QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                            | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    // mkpath also creates the parents, so "root/ppd" brings the ServerRoot and "spool/tmp" the
    // RequestRoot used below.
    for (const char* folder : {"root/ppd", "spool/tmp", "cache", "state", "log", "ssl"})
        QDir().mkpath(path(QString::fromLatin1(folder)));

    QByteArray files;
    const auto line = [&](const char* directive, const QString& value) {
        files += QByteArray(directive) + ' ' + value.toUtf8() + '\n';
    };
    line("ServerRoot", path(QStringLiteral("root")));
    line("RequestRoot", path(QStringLiteral("spool")));
    line("TempDir", path(QStringLiteral("spool/tmp")));
    line("CacheDir", path(QStringLiteral("cache")));
    line("StateDir", path(QStringLiteral("state")));
    line("ServerKeychain", path(QStringLiteral("ssl")));
    line("Printcap", path(QStringLiteral("printcap")));
    line("AccessLog", path(QStringLiteral("log/access_log")));
    line("ErrorLog", path(QStringLiteral("log/error_log")));
    line("PageLog", path(QStringLiteral("log/page_log")));
    // The queues print to file: devices, which cupsd refuses unless this is on.
    line("FileDevice", QStringLiteral("Yes"));
    if (geteuid() == 0)
        line("SystemGroup", QStringLiteral("root"));

    // The scheduler listens on its socket alone, so it does not collide with one already running
    // on the machine. The policy asks for no authentication, which lets reject() and pause() work
    // without a password.
    const QByteArray conf = "Listen " + socket().toUtf8() + "\n"
                            "LogLevel info\n"
                            "AccessLogLevel all\n"
                            "Browsing No\n"
                            "WebInterface No\n"
                            "DefaultAuthType None\n"
                            "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                            "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n";

    QByteArray printers;
    for (const QString& queue : m_queues) {
        // The first queue in the list becomes the default printer.
        const QByteArray tag = queue == m_queues.first() ? "DefaultPrinter" : "Printer";
        printers += "<" + tag + " " + queue.toUtf8() + ">\n"
                    "DeviceURI file://" + output(queue).toUtf8() + "\n"
                    "State Idle\nAccepting Yes\n"
                    "</" + tag + ">\n";
        QByteArray ppd(kPassThroughPpd);
        // The three strings must match their lines in kPassThroughPpd exactly. A replace that
        // finds nothing changes nothing, and the queue would quietly go on offering A3.
        if (m_a4Only.contains(queue)) {
            for (const char* a3 : {"*PageSize A3/A3: \"<</PageSize[842 1191]>>setpagedevice\"\n",
                                   "*ImageableArea A3: \"0 0 842 1191\"\n", "*PaperDimension A3: \"842 1191\"\n"})
                ppd.replace(a3, "");
        }
        // cupsd finds a printer's PPD by the queue name, so the file must be called after it.
        if (!writeFile(path(QStringLiteral("root/ppd/%1.ppd").arg(queue)), ppd))
            return false;
    }
    return writeFile(path(QStringLiteral("root/cups-files.conf")), files)
           && writeFile(path(QStringLiteral("root/cupsd.conf")), conf)
           && writeFile(path(QStringLiteral("root/printers.conf")), printers);
}

// Returns true only once a connection to the socket has been opened, so a caller can print at
// once. On failure the server settings are left untouched, and a process still running is ended by
// the destructor.
bool CupsScheduler::start()
{
    const QString socket = this->socket();
    // -f keeps cupsd in the foreground, so the child that QProcess watches is the scheduler itself
    // and stop() reaches it.
    m_cupsd.start(cupsdProgram(), {QStringLiteral("-f"), QStringLiteral("-c"), path(QStringLiteral("root/cupsd.conf")),
                                   QStringLiteral("-s"), path(QStringLiteral("root/cups-files.conf"))});
    if (!m_cupsd.waitForStarted(10000))
        return false;
    const QDeadlineTimer deadline(30000);
    bool answers = false;
    // The loop also ends when the process does, so a configuration cupsd rejects does not cost the
    // full 30 seconds. The socket file alone is not enough, as it may exist before anyone listens
    // on it.
    while (!answers && !deadline.hasExpired() && m_cupsd.state() == QProcess::Running) {
        answers = QFile::exists(socket) && connectTo(socket);
        if (!answers)
            QThread::msleep(50);
    }
    if (!answers)
        return false;
    // The variable serves child processes, while the call sets the name for the current thread,
    // since libcups keeps its server name per thread.
    qputenv("CUPS_SERVER", socket.toUtf8());
    cupsSetServer(socket.toUtf8().constData());
    return true;
}

// Asks with SIGTERM first, so cupsd can shut down in order, and kills it after 15 seconds. When
// nothing runs it returns at once, so the destructor may follow an explicit call.
void CupsScheduler::stop()
{
    if (m_cupsd.state() == QProcess::NotRunning)
        return;
    m_cupsd.terminate();
    if (!m_cupsd.waitForFinished(15000)) {
        m_cupsd.kill();
        m_cupsd.waitForFinished(5000);
    }
}

QString CupsScheduler::output(const QString& queue) const
{
    return path(queue + QStringLiteral(".out"));
}

// The console output comes first, since errors in the configuration can show up there before the
// error log is opened.
QString CupsScheduler::log() const
{
    return QString::fromUtf8(readFile(path(QStringLiteral("cupsd.out"))) + readFile(path(QStringLiteral("log/error_log"))));
}

// Lists the operation names in the order of the access log, one for each POST request. It relies
// on "AccessLogLevel all" in the configuration, without which some requests would not be logged.
QStringList CupsScheduler::operations() const
{
    // Each request is a line: host group user [date] "POST resource HTTP/1.1" status bytes
    // operation status-code.
    static const QRegularExpression request(QStringLiteral("\"POST [^\"]*\" \\d+ \\d+ (\\S+) "));
    // After the quoted request come the status and the byte count, then the captured word: a line
    // ending in 200 347 Create-Job successful-ok gives "Create-Job".
    QStringList out;
    const QString log = QString::fromUtf8(readFile(path(QStringLiteral("log/access_log"))));
    for (const QString& line : log.split(QLatin1Char('\n')))
        if (const QRegularExpressionMatch m = request.match(line); m.hasMatch())
            out << m.captured(1);
    return out;
}

namespace {

// Sends one operation on a queue and reports whether the scheduler accepted it.
bool administer(const QString& socket, ipp_op_t operation, const QString& queue)
{
    const Connection http = connectTo(socket);
    if (!http)
        return false;
    ipp_t* request = ippNewRequest(operation);
    char uri[HTTP_MAX_URI];
    // Port 0 leaves the port out of the URI. The host in it is only part of the printer's name
    // here, as the request travels over the connection already opened.
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                     queue.toUtf8().constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    // cupsDoRequest frees the request itself, so only the answer is deleted here.
    ippDelete(cupsDoRequest(http.get(), request, "/admin/"));
    // The plain success codes run from 0 up to this one, so the comparison takes all three of them
    // as success.
    return cupsLastError() <= IPP_STATUS_OK_CONFLICTING;
}

}  // namespace

// After this the queue turns new jobs away, whereas a paused queue still accepts them and keeps
// them waiting.
bool CupsScheduler::reject(const QString& queue)
{
    return administer(socket(), IPP_OP_CUPS_REJECT_JOBS, queue);
}

bool CupsScheduler::pause(const QString& queue)
{
    return administer(socket(), IPP_OP_PAUSE_PRINTER, queue);
}

// Asks for the jobs of all users, finished ones included, so a completed job can still be found.
// An empty list can also mean that the scheduler did not answer.
QList<CupsScheduler::Job> CupsScheduler::jobs(const QString& queue) const
{
    QList<Job> out;
    const Connection http = connectTo(socket());
    if (!http)
        return out;
    cups_job_t* list = nullptr;
    const int count = cupsGetJobs2(http.get(), &list, queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
    // The count is -1 on an error, and the loop then does not run. Titles are copied, because
    // cupsFreeJobs releases the originals.
    for (int i = 0; i < count; ++i)
        out.append(Job{list[i].id, QString::fromUtf8(list[i].title), int(list[i].state)});
    cupsFreeJobs(count, list);
    return out;
}

// Polls the queues for up to 30 seconds. A job not listed yet, or one held in a paused queue, just
// keeps it waiting until the deadline gives false.
bool CupsScheduler::waitUntilCompleted(int id) const
{
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        for (const QString& queue : m_queues)
            for (const Job& job : jobs(queue))
                if (job.id == id) {
                    // Completed has to be tested first: its value, 9, lies above stopped, 6, just
                    // like canceled, 7, and aborted, 8, which both mean failure.
                    if (job.state == IPP_JSTATE_COMPLETED)
                        return true;
                    if (job.state > IPP_JSTATE_STOPPED)
                        return false;
                }
        QThread::msleep(50);
    }
    return false;
}

namespace {

// The structure starts as zeros and the copy leaves out its last byte, so the path ends with a
// null character.
sockaddr_un socketAddress(const QString& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = path.toUtf8();
    memcpy(address.sun_path, name.constData(), std::min(size_t(name.size()), sizeof address.sun_path - 1));
    return address;
}

// Returns a listening descriptor that the caller owns, or -1 with nothing left open. bind creates
// the socket file and fails if the path already exists.
int listenOn(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = socketAddress(path);
    if (fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 && ::listen(fd, 64) == 0)
        return fd;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

// A TCP listener on 127.0.0.1 on a port the system picks (put into `port`). A receive buffer
// size (0: the system's) is set on the listener, so that each connection has it from its start.
int listenOnTcp(int& port, int receiveBuffer)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (fd >= 0 && receiveBuffer > 0)
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    // sin_port is still 0, which asks the system for a free port; getsockname then overwrites the
    // address with the one chosen.
    if (fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 && ::listen(fd, 64) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
        port = ntohs(address.sin_port);
        return fd;
    }
    if (fd >= 0)
        ::close(fd);
    return -1;
}

int connectSocket(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = socketAddress(path);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return fd;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

// A peer that has gone makes this fail, never raise SIGPIPE.
bool writeAll(int fd, const char* data, ssize_t size)
{
    // send may take less than it was given, so the rest is offered again. A size of 0 succeeds
    // without a call, which SlowServer relies on when it holds back a whole read.
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size_t(size), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

}  // namespace

// The order matters: the byte wakes the loop from its poll, join waits until it has left, and only
// then are the descriptors it used closed.
ServingThread::~ServingThread()
{
    if (m_thread.joinable()) {
        const char stop = 0;
        (void)!::write(m_wake[1], &stop, 1);
        m_thread.join();
    }
    for (int fd : {m_listener, m_wake[0], m_wake[1]})
        if (fd >= 0)
            ::close(fd);
    if (m_used)
        cupsSetServer(m_previousServer.constData());
}

// Takes over the listener. With a failed listener or pipe no thread is started, and the destructor
// then skips the join. serve may run at once, so whatever it reads must be set before this call.
void ServingThread::start(int listener, std::function<void()> serve)
{
    m_listener = listener;
    if (m_listener >= 0 && ::pipe2(m_wake, O_CLOEXEC) == 0)
        m_thread = std::thread(std::move(serve));
}

// Only the first call saves the earlier name; a second would otherwise save the address set by the
// first.
void ServingThread::use(const QString& address)
{
    if (!m_used)
        m_previousServer = cupsServer();
    m_used = true;
    cupsSetServer(address.toUtf8().constData());
}

// With an empty forwardTo nothing is passed on, and each connection is accepted but never
// answered.
SilentServer::SilentServer(const QString& forwardTo)
    : m_dir(QDir::tempPath() + QStringLiteral("/vokt-silent-XXXXXX")), m_forwardTo(forwardTo)
{
    m_served.start(listenOn(socket()), [this] { serve(); });
}

// Copies bytes between client and scheduler until a read from the client completes "%PDF-". That
// read is not passed on, and both sockets stay open but unread, so the client faces a server that
// is connected and says nothing.
void SilentServer::serve()
{
    // A connection passed on to the scheduler, until it falls silent.
    struct Passage {
        int client = -1;
        int scheduler = -1;
        QByteArray seen;   // the end of what the client sent, to find "%PDF-" across reads
        bool silent = false;
    };
    // Entries are closed but not erased, so the indexes kept in owners and ended stay valid.
    std::vector<Passage> passages;
    std::vector<int> held;   // connections that are never answered
    char buffer[65536];
    for (;;) {
        // The first two entries are fixed, so entry k belongs to owners[k - 2]. The list is
        // rebuilt each round because silent passages drop out.
        std::vector<pollfd> fds{{m_served.wake(), POLLIN, 0}, {m_served.listener(), POLLIN, 0}};
        std::vector<std::pair<size_t, bool>> owners;   // per further entry: passage, from client
        for (size_t i = 0; i < passages.size(); ++i) {
            if (passages[i].silent)
                continue;
            fds.push_back({passages[i].client, POLLIN, 0});
            owners.emplace_back(i, true);
            fds.push_back({passages[i].scheduler, POLLIN, 0});
            owners.emplace_back(i, false);
        }
        if (::poll(fds.data(), nfds_t(fds.size()), -1) < 0)
            continue;
        if (fds[0].revents)
            break;
        if (fds[1].revents & POLLIN) {
            const int client = ::accept4(m_served.listener(), nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) {
                ++m_connections;
                // A scheduler that cannot be reached is treated like no scheduler: the client is
                // held without an answer.
                const int scheduler = m_forwardTo.isEmpty() ? -1 : connectSocket(m_forwardTo);
                if (scheduler >= 0)
                    passages.push_back(Passage{client, scheduler, QByteArray(), false});
                else
                    held.push_back(client);
            }
        }
        // Closing waits until the whole round is handled, so no descriptor number is reused while
        // entries of this round still refer to it.
        std::vector<size_t> ended;
        for (size_t k = 2; k < fds.size(); ++k) {
            if (!fds[k].revents)
                continue;
            const auto [index, fromClient] = owners[k - 2];
            Passage& p = passages[index];
            // The client's entry comes before the scheduler's, so a passage may have fallen silent
            // earlier in this same round.
            if (p.silent || p.client < 0)
                continue;
            const ssize_t n = ::read(fromClient ? p.client : p.scheduler, buffer, sizeof buffer);
            if (n <= 0) {
                ended.push_back(index);
                continue;
            }
            if (fromClient) {
                p.seen += QByteArray(buffer, qsizetype(n));
                if (p.seen.contains("%PDF-")) {
                    p.silent = true;
                    m_fellSilent = true;
                    continue;
                }
                // Four bytes are one less than the marker: if one read ends in "%PD" and the next
                // starts with "F-", the two together still show it.
                p.seen = p.seen.right(4);
            }
            if (!writeAll(fromClient ? p.scheduler : p.client, buffer, n))
                ended.push_back(index);
        }
        // An index can be listed twice when both sides end in one round; the check on client keeps
        // the descriptors from being closed again.
        for (size_t index : ended) {
            Passage& p = passages[index];
            if (p.client >= 0) {
                ::close(p.client);
                ::close(p.scheduler);
                p.client = p.scheduler = -1;
                p.silent = true;   // polled no more
            }
        }
    }
    for (const Passage& p : passages)
        if (p.client >= 0) {
            ::close(p.client);
            ::close(p.scheduler);
        }
    for (int fd : held)
        ::close(fd);
}

// The pace and the options are set before the body starts the thread, which reads them. For TCP
// the port is known by then too, because the listener is made before start() is entered.
SlowServer::SlowServer(const QString& forwardTo, const Pace& pace, const Over& over)
    : m_dir(QDir::tempPath() + QStringLiteral("/vokt-slow-XXXXXX")), m_forwardTo(forwardTo), m_pace(pace), m_over(over)
{
    m_served.start(over.tcp ? listenOnTcp(m_port, over.tcpReceiveBuffer) : listenOn(socket()), [this] { serve(); });
}

QString SlowServer::address() const
{
    return m_over.tcp ? QStringLiteral("127.0.0.1:%1").arg(m_port) : socket();
}

// Passes bytes between client and scheduler with delays. Each round works out how long poll may
// sleep, accepts and reads what is ready, cuts the scheduler's answers into pieces with a due
// time, and hands over those that are due. One thread does it all, so a blocking write to one peer
// delays every connection.
void SlowServer::serve()
{
    using Clock = std::chrono::steady_clock;
    struct Piece {
        QByteArray bytes;
        Clock::time_point due;
        bool continues = false;   // a later piece of what the scheduler sent at once
    };
    struct Passage {
        int client = -1;
        int scheduler = -1;
        std::deque<Piece> toClient;
        // The due time of the newest queued piece; later ones are not due before it, which keeps
        // the bytes in order.
        Clock::time_point lastDue;
        Clock::time_point lastGiven;
        bool schedulerDone = false;
        qsizetype answered = 0;    // bytes of the current answer read from the scheduler
        bool clientSpoke = true;   // the client sent something since the scheduler last did
        QByteArray seen;   // the end of what the client sent, to find "%PDF-" across reads
        bool inDocument = false;
        qint64 documentPassed = 0;   // bytes of the document passed on, from "%PDF-" on
        QByteArray held;             // what the client sent beyond the stall, until it ends
        Clock::time_point stallEnds;
        bool stalled = false;
        double allowance = 0;   // bytes the client's data may still take now
        Clock::time_point lastFill;
    };
    const bool slowIntake = m_pace.takesBytesPerSecond > 0;
    const double rate = m_pace.takesBytesPerSecond;
    std::vector<Passage> passages;
    // The value -1 marks a passage as finished for every later check, and the count of open ones
    // drops with it.
    const auto close = [this](Passage& p) {
        ::close(p.client);
        ::close(p.scheduler);
        p.client = p.scheduler = -1;
        --m_open;
    };
    char buffer[65536];
    for (;;) {
        Clock::time_point now = Clock::now();
        int timeout = -1;
        // Keeps the shortest wait asked for in this round. Rounding up stops poll from waking just
        // before a piece is due: 3.2 ms becomes 4, and something overdue becomes 0.
        const auto within = [&](Clock::duration d) {
            const int ms = int(std::max<qint64>(0, std::chrono::ceil<std::chrono::milliseconds>(d).count()));
            timeout = timeout < 0 ? ms : std::min(timeout, ms);
        };
        std::vector<pollfd> fds{{m_served.wake(), POLLIN, 0}, {m_served.listener(), POLLIN, 0}};
        std::vector<std::pair<size_t, bool>> owners;   // per further entry: passage, from client
        for (size_t i = 0; i < passages.size(); ++i) {
            Passage& p = passages[i];
            if (p.client < 0)
                continue;
            if (slowIntake) {
                // The allowance grows with time but is capped at a tenth of a second's worth. At
                // 10000 bytes per second, 50 ms add 500, while five idle seconds leave 1000 and
                // not 50000.
                p.allowance = std::min(rate / 10, p.allowance + rate * std::chrono::duration<double>(now - p.lastFill).count());
                p.lastFill = now;
            }
            // The stalled flag stays set after the stall, so each connection stalls once. The
            // bytes held back go out before anything newer is read, which keeps the document in
            // order.
            if (p.stalled && now < p.stallEnds) {
                within(p.stallEnds - now);
            } else if (!p.held.isEmpty()) {
                const QByteArray held = std::exchange(p.held, QByteArray());
                if (!writeAll(p.scheduler, held.constData(), held.size())) {
                    close(p);
                    continue;
                }
            }
            if (p.stalled && now < p.stallEnds) {
                // The client's data waits.
            } else if (!slowIntake || p.allowance >= 1) {
                // The client is polled only when it may be read. With no allowance left, its
                // waiting data would make poll return at once and the loop spin, so it looks again
                // after 20 ms instead.
                fds.push_back({p.client, POLLIN, 0});
                owners.emplace_back(i, true);
            } else {
                within(std::chrono::milliseconds(20));
            }
            // A closed scheduler side would be reported as readable each time, so it is left out
            // while its last pieces are still being delivered.
            if (!p.schedulerDone) {
                fds.push_back({p.scheduler, POLLIN, 0});
                owners.emplace_back(i, false);
            }
            if (!p.toClient.empty())
                within(p.toClient.front().due - now);
        }
        if (::poll(fds.data(), nfds_t(fds.size()), timeout) < 0)
            continue;
        if (fds[0].revents)
            break;
        // Poll may have slept for long, so due times and stalls are reckoned from a fresh reading.
        now = Clock::now();
        if (fds[1].revents & POLLIN) {
            const int client = ::accept4(m_served.listener(), nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) {
                ++m_connections;
                const int scheduler = connectSocket(m_forwardTo);
                if (scheduler >= 0) {
                    Passage p;
                    p.client = client;
                    p.scheduler = scheduler;
                    p.lastFill = now;
                    passages.push_back(std::move(p));
                    ++m_open;
                } else {
                    ::close(client);
                }
            }
        }
        for (size_t k = 2; k < fds.size(); ++k) {
            if (!fds[k].revents)
                continue;
            const auto [index, fromClient] = owners[k - 2];
            Passage& p = passages[index];
            if (p.client < 0)
                continue;
            if (fromClient) {
                // The client is polled only with an allowance of at least 1, so this is never 0; a
                // read of 0 bytes would look like a closed connection.
                const size_t want = slowIntake ? std::min(sizeof buffer, size_t(p.allowance)) : sizeof buffer;
                ssize_t n = ::read(p.client, buffer, want);
                if (n <= 0) {
                    close(p);
                    continue;
                }
                p.allowance -= double(n);
                p.clientSpoke = true;
                // Where the document starts in this read: before it when its "%PDF-" began in
                // the read before.
                qsizetype documentStart = 0;
                if (!p.inDocument) {
                    p.seen += QByteArray(buffer, qsizetype(n));
                    const qsizetype marker = p.seen.indexOf("%PDF-");
                    p.inDocument = marker >= 0;
                    // Where the marker lies relative to this read. If the four bytes kept end in
                    // "%PD" and 100 more arrive, seen is 104 long, the marker is at 1 and the
                    // start is 1 - 4 = -3, so 103 bytes count as document. Without a marker the
                    // value is not used.
                    documentStart = marker - (p.seen.size() - n);
                    p.seen = p.seen.right(4);
                    if (p.inDocument && m_pace.closesAtDocument) {
                        m_closedAtDocument = true;
                        close(p);
                        continue;
                    }
                }
                if (p.inDocument) {
                    m_documentBytes += n - documentStart;
                    if (m_pace.stallFor > std::chrono::milliseconds(0) && !p.stalled
                        && p.documentPassed + (n - documentStart) >= m_pace.stallAfterDocumentBytes) {
                        // Splits the read at the stall point. With a limit of 1000, 900 passed and
                        // 300 just read, 100 go on now and 200 are held. The floor of 0 covers a
                        // limit already reached by bytes sent in the read before.
                        const qsizetype cut = std::max<qsizetype>(
                            0, documentStart + qsizetype(m_pace.stallAfterDocumentBytes - p.documentPassed));
                        p.held = QByteArray(buffer + cut, n - cut);
                        n = cut;
                        p.stalled = true;
                        p.stallEnds = now + m_pace.stallFor;
                    }
                    p.documentPassed += n - documentStart;
                }
                if (!writeAll(p.scheduler, buffer, n))
                    close(p);
                continue;
            }
            const ssize_t n = ::read(p.scheduler, buffer, sizeof buffer);
            if (n <= 0) {
                // The client is not closed yet, since pieces may still be waiting for it.
                p.schedulerDone = true;
                continue;
            }
            if (p.inDocument && m_pace.closesAtDocumentAnswer) {
                close(p);
                continue;
            }
            // An answer is what the scheduler sends after the client last sent something.
            if (p.clientSpoke) {
                p.answered = 0;
                p.clientSpoke = false;
            }
            // Cuts the answer at bytes 20, 400 and 600, counted from its start across reads. A
            // first read of 1000 bytes gives pieces of 20, 380, 200 and 400. If it held only 100,
            // they are 20 and 80, and the next read goes on to byte 400 without a new gap.
            for (qsizetype at = 0; at < n;) {
                qsizetype end = n;
                bool cutHere = at == 0 && p.answered == 0;
                for (const qsizetype cut : {20, 400, 600}) {
                    if (p.answered + at == cut)
                        cutHere = true;
                    else if (p.answered + at < cut && p.answered + n > cut)
                        end = std::min(end, cut - p.answered);
                }
                Piece piece{QByteArray(buffer + at, end - at), now + m_pace.lateBy, false};
                if (m_pace.pieceGap > std::chrono::milliseconds(0) && cutHere) {
                    // Each cut comes a full gap after the piece before it: with a gap of 100 ms
                    // and no other delay, four pieces fall due at 0, 100, 200 and 300 ms. The
                    // first piece of an answer does not count as a continuation.
                    piece.due = std::max(piece.due, p.lastDue + m_pace.pieceGap);
                    piece.continues = p.answered + at > 0;
                } else {
                    piece.due = std::max(piece.due, p.lastDue);
                }
                p.lastDue = piece.due;
                p.toClient.push_back(std::move(piece));
                at = end;
            }
            // Added only after the loop, which needs the count from before this read.
            p.answered += n;
        }
        now = Clock::now();
        for (Passage& p : passages) {
            while (p.client >= 0 && !p.toClient.empty() && p.toClient.front().due <= now) {
                const Piece piece = std::move(p.toClient.front());
                p.toClient.pop_front();
                // Measures the pause as it really was, not as planned, and only inside an answer,
                // so the time a client takes between requests stays out.
                if (piece.continues)
                    m_longestPause = std::max<qint64>(
                        m_longestPause.load(),
                        std::chrono::duration_cast<std::chrono::milliseconds>(now - p.lastGiven).count());
                p.lastGiven = now;
                if (!writeAll(p.client, piece.bytes.constData(), piece.bytes.size()))
                    close(p);
            }
            // The client sees the end of the connection only after the last piece has been handed
            // over.
            if (p.client >= 0 && p.schedulerDone && p.toClient.empty())
                close(p);
        }
    }
    for (Passage& p : passages)
        if (p.client >= 0)
            close(p);
}

}  // namespace testsupport
