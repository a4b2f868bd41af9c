/*
 * Starts a private CUPS daemon in a temporary folder with one raw queue that writes to a file,
 * then drives the CUPS sink through it. A cancelled job must leave no output file, and a job
 * holding every byte value, written in two pieces, must reach the file unchanged. CupsPrivado does
 * all setup in its constructor and reports the outcome only through `pronto` and `erro`, so a test
 * checks `pronto` first. The constructor points both the process environment and the CUPS library
 * at the private socket.
 */
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <cups/cups.h>

#include "PastaEmTmp.h"
#include "RawPrintSink.h"

using namespace zorv;

namespace {

// True only when the file opened and every byte was written; an existing file is truncated.
bool Grava(const QString& caminho, const QByteArray& conteudo) {
    QFile f(caminho);
    return f.open(QIODevice::WriteOnly) && f.write(conteudo) == conteudo.size();
}

// An unreadable file and an empty one both give empty bytes, so absence is checked with
// QFile::exists instead.
QByteArray Le(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A private cupsd of the test's own: configuration, spool and socket in a temporary folder that
// the daemon's own account reaches and whose socket address fits, and one raw queue "bruta" on a
// file device. Stopped when the object goes.
class CupsPrivado {
public:
    CupsPrivado() {
        // Setting ZORV_GUARDA_CUPS keeps the folder after the run, logs included.
        dir_.setAutoRemove(qEnvironmentVariableIsEmpty("ZORV_GUARDA_CUPS"));
        const QString d = dir_.path();
        for (const char* sub : {"spool", "tmp", "cache", "state", "log", "saida", "ppd"}) QDir(d).mkpath(QLatin1String(sub));
        // The daemon's own children write the file device as its unprivileged user.
        QFile::setPermissions(d + QStringLiteral("/saida"), QFileDevice::Permissions(0x7777));
        // Qt's 0x7755 gives the owner everything and others read and enter, so the daemon's
        // account can walk into the folder; 0x7777 on "saida" lets anyone write there.
        QFile::setPermissions(d, QFileDevice::Permissions(0x7755));
        // The daemon's own programs, and a pass-through filter that the queue's description
        // names for raw data: a queue without any filter sends nothing to a file device.
        QDir(d).mkpath(QStringLiteral("bin/filter"));
        // ServerBin points at this "bin" folder, so the system's daemon helpers and backends are
        // linked in under it.
        QFile::link(QStringLiteral("/usr/lib/cups/daemon"), d + QStringLiteral("/bin/daemon"));
        QFile::link(QStringLiteral("/usr/lib/cups/backend"), d + QStringLiteral("/bin/backend"));
        const QString filtro = d + QStringLiteral("/bin/filter/gziptoany");
        // Copies the file named in argument 6 when there is one, else standard input, byte for
        // byte.
        Grava(filtro, "#!/bin/sh\nif [ -n \"$6\" ]; then exec cat \"$6\"; else exec cat; fi\n");
        QFile::setPermissions(filtro, QFileDevice::Permissions(0x7755));
        for (const char* sub : {"bin", "bin/filter"})
            QFile::setPermissions(d + QLatin1Char('/') + QLatin1String(sub), QFileDevice::Permissions(0x7755));
        // The cupsFilter line sends raw data through gziptoany at cost 0.
        Grava(d + QStringLiteral("/bruta.ppd"),
              "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
              "*LanguageEncoding: ISOLatin1\n*PCFileName: \"BRUTA.PPD\"\n*Manufacturer: \"ZORV\"\n*Product: \"(Bruta)\"\n"
              "*ModelName: \"Bruta\"\n*ShortNickName: \"Bruta\"\n*NickName: \"Bruta\"\n*PSVersion: \"(3010.000) 0\"\n"
              "*LanguageLevel: \"3\"\n*ColorDevice: False\n*DefaultColorSpace: Gray\n*FileSystem: False\n"
              "*Throughput: \"1\"\n*LandscapeOrientation: Plus90\n*TTRasterizer: Type42\n"
              "*cupsFilter: \"application/vnd.cups-raw 0 gziptoany\"\n"
              "*OpenUI *PageSize: PickOne\n*DefaultPageSize: A4\n*PageSize A4/A4: \"\"\n*CloseUI: *PageSize\n"
              "*DefaultImageableArea: A4\n*ImageableArea A4/A4: \"0 0 595 842\"\n*DefaultPaperDimension: A4\n"
              "*PaperDimension A4/A4: \"595 842\"\n");
        socket = d + QStringLiteral("/cups.sock");
        saida = d + QStringLiteral("/saida/bruta.prn");
        // Listens only on the folder's socket; the location and the default policy allow every
        // request.
        Grava(d + QStringLiteral("/cupsd.conf"),
              QStringLiteral("Listen %1\nLogLevel warn\nBrowsing Off\nDefaultAuthType None\nWebInterface No\n"
                             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                             "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                  .arg(socket)
                  .toUtf8());
        Grava(d + QStringLiteral("/cups-files.conf"),
              QStringLiteral("FileDevice Yes\nServerRoot %1\nRequestRoot %1/spool\nTempDir %1/tmp\nCacheDir %1/cache\n"
                             "StateDir %1/state\nAccessLog %1/log/access_log\nErrorLog %1/log/error_log\n"
                             "PageLog %1/log/page_log\nServerBin %1/bin\nSystemGroup root\n")
                  .arg(d)
                  .toUtf8());
        cupsd_.setProgram(QStringLiteral("/usr/sbin/cupsd"));
        // -f keeps cupsd in the foreground, so it stays this QProcess's child and can be stopped
        // by the destructor.
        cupsd_.setArguments({QStringLiteral("-f"), QStringLiteral("-c"), d + QStringLiteral("/cupsd.conf"),
                             QStringLiteral("-s"), d + QStringLiteral("/cups-files.conf")});
        cupsd_.setProcessChannelMode(QProcess::MergedChannels);
        cupsd_.start();
        QDeadlineTimer prazo(20000);
        while (!QFile::exists(socket) && !prazo.hasExpired() && cupsd_.state() == QProcess::Running) QThread::msleep(50);
        qputenv("CUPS_SERVER", socket.toLocal8Bit());
        // CUPS_SERVER reaches child programs such as lpadmin; cupsSetServer steers this process's
        // own library calls.
        cupsSetServer(socket.toLocal8Bit().constData());
        // The socket appears a moment before the daemon answers on it: a bounded number of tries.
        QProcess lpadmin;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CUPS_SERVER"), socket);
        lpadmin.setProcessEnvironment(env);
        // Up to 100 tries, each allowed 20 s, with 100 ms between them.
        for (int tentativa = 0; tentativa < 100; ++tentativa) {
            lpadmin.start(QStringLiteral("/usr/sbin/lpadmin"),
                          {QStringLiteral("-p"), QStringLiteral("bruta"), QStringLiteral("-E"), QStringLiteral("-v"),
                           QStringLiteral("file://") + saida, QStringLiteral("-P"), d + QStringLiteral("/bruta.ppd")});
            lpadmin.waitForFinished(20000);
            if (lpadmin.exitCode() == 0) break;
            QThread::msleep(100);
        }
        erro = QString::fromLocal8Bit(cupsd_.readAll() + lpadmin.readAllStandardError());
        // Ready only when the socket exists and the last lpadmin run succeeded.
        pronto = QFile::exists(socket) && lpadmin.exitCode() == 0;
    }
    ~CupsPrivado() {
        cupsd_.terminate();
        // A daemon that ignores the terminate signal for 10 s is killed.
        if (!cupsd_.waitForFinished(10000)) cupsd_.kill();
        cupsd_.waitForFinished(5000);
    }
    // Waits until the job has ended; a job purged from the history counts as cancelled.
    int EstadoTrabalho(int trabalho) {
        QDeadlineTimer prazo(20000);
        while (!prazo.hasExpired()) {
            cups_job_t* jobs = nullptr;
            const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, "bruta", 0, CUPS_WHICHJOBS_ALL);
            // A failed query (n < 0) keeps waiting; a successful one without the job counts it as
            // cancelled.
            int estado = n >= 0 ? int(IPP_JSTATE_CANCELED) : 0;
            for (int i = 0; i < n; ++i)
                if (jobs[i].id == trabalho) estado = jobs[i].state;
            cupsFreeJobs(std::max(n, 0), jobs);
            // Canceled, aborted and completed are the states at or above IPP_JSTATE_CANCELED; the
            // function gives 0 only when 20 s pass first.
            if (estado >= IPP_JSTATE_CANCELED) return estado;
            QThread::msleep(50);
        }
        return 0;
    }

    QString socket, saida, erro;
    bool pronto = false;

private:
    teste::PastaEmTmp dir_;
    QProcess cupsd_;
};

} // namespace

TEST(RawPrintSinkCups, TrabalhoBrutoChegaByteAByte) {
    CupsPrivado cups;
    ASSERT_TRUE(cups.pronto) << cups.erro.toStdString();

    auto sink = RawPrintSink::Cups();
    // An unknown queue is refused before any job exists.
    EXPECT_FALSE(sink->AbreImpressora(QStringLiteral("nao_existe")));
    ASSERT_TRUE(sink->AbreImpressora(QStringLiteral("bruta"))) << sink->Erro().toStdString();

    // A cancelled job leaves nothing on the device.
    const int cancelado = sink->IniciaTrabalho(QStringLiteral("Imprimindo de ZORV"));
    ASSERT_GT(cancelado, 0) << sink->Erro().toStdString();
    // "meia pagina" is 11 bytes, plus CR LF makes 13.
    EXPECT_EQ(sink->Escreve(QByteArray("meia pagina\r\n")), 13);
    sink->CancelaTrabalho();
    EXPECT_EQ(cups.EstadoTrabalho(cancelado), IPP_JSTATE_CANCELED);
    EXPECT_FALSE(QFile::exists(cups.saida));

    QByteArray todos;
    for (int i = 0; i < 256; ++i) todos.append(char(i));
    // The literal is split so '2' is not read as part of the hex escape. Prefix 11 bytes plus 512
    // gives 523, so the writes below take 100 and 423.
    const QByteArray dados = QByteArray("\x1b@\x1b" "2ESC/P\r\n") + todos + todos;
    const int trabalho = sink->IniciaTrabalho(QStringLiteral("Imprimindo de ZORV"));
    ASSERT_GT(trabalho, 0) << sink->Erro().toStdString();
    EXPECT_EQ(sink->Escreve(dados.left(100)), 100);
    EXPECT_EQ(sink->Escreve(dados.mid(100)), dados.size() - 100);
    EXPECT_TRUE(sink->TerminaTrabalho()) << sink->Erro().toStdString();
    EXPECT_EQ(cups.EstadoTrabalho(trabalho), IPP_JSTATE_COMPLETED) << cups.erro.toStdString();
    EXPECT_EQ(Le(cups.saida), dados);

    // Empties the CUPS_SERVER that the fixture pointed at the now stopped daemon.
    setenv("CUPS_SERVER", "", 1);
}
