#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>

// A mail server and an HTTP server on 127.0.0.1 for the tests, each answering as a real one
// would and keeping what it was sent. They run in the test's own event loop.

// Listens on 127.0.0.1 (on the given port, or any free one).
inline bool listenLocally(QTcpServer& server, quint16 port = 0)
{
    return server.listen(QHostAddress::LocalHost, port);
}

// A port on which nothing listens just now.
inline quint16 closedPort()
{
    QTcpServer probe;
    listenLocally(probe);
    return probe.serverPort();
}

// The part of a kept mail under its attachment's headers, decoded.
inline QByteArray attachmentOf(const QByteArray& mail)
{
    const qsizetype at = mail.indexOf("Content-Disposition: attachment");
    const qsizetype start = mail.indexOf("\r\n\r\n", at) + 4;
    const qsizetype end = mail.indexOf("--", start);
    return QByteArray::fromBase64(mail.mid(start, end - start).replace("\r\n", ""));
}

// SMTP: greets, offers AUTH PLAIN, takes any sender and recipient and keeps each mail.
class LocalMailServer : public QObject
{
public:
    struct Mail {
        QByteArray from;
        QList<QByteArray> to;
        QByteArray data;
        QByteArray login; // what AUTH PLAIN gave, decoded: "\0user\0password"
    };
    QList<Mail> mails;
    QTcpServer server;

    explicit LocalMailServer(QObject* parent = nullptr) : QObject(parent)
    {
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server.nextPendingConnection())
                serve(s);
        });
    }
    bool start(quint16 port = 0) { return listenLocally(server, port); }

private:
    void serve(QTcpSocket* s)
    {
        auto* mail = new Mail;
        auto* inData = new bool(false);
        auto* awaitingLogin = new bool(false);
        connect(s, &QTcpSocket::disconnected, s, [s, mail, inData, awaitingLogin] {
            delete mail;
            delete inData;
            delete awaitingLogin;
            s->deleteLater();
        });
        s->write("220 localhost ESMTP ready\r\n");
        connect(s, &QTcpSocket::readyRead, this, [this, s, mail, inData, awaitingLogin] {
            while (s->canReadLine()) {
                const QByteArray line = s->readLine();
                if (*inData) {
                    if (line == ".\r\n") {
                        *inData = false;
                        mails << *mail;
                        s->write("250 2.0.0 queued\r\n");
                    } else {
                        mail->data += line;
                    }
                    continue;
                }
                const QByteArray cmd = line.trimmed();
                const QList<QByteArray> words = cmd.split(' ');
                const QByteArray verb = words.value(0).toUpper();
                if (*awaitingLogin) {
                    *awaitingLogin = false;
                    mail->login = QByteArray::fromBase64(cmd);
                    s->write("235 2.7.0 accepted\r\n");
                } else if (verb == "EHLO" || verb == "HELO") {
                    s->write("250-localhost\r\n250-AUTH PLAIN\r\n250 8BITMIME\r\n");
                } else if (verb == "AUTH") {
                    const QByteArray initial = words.value(2);
                    if (initial.isEmpty()) {
                        *awaitingLogin = true;
                        s->write("334 \r\n");
                    } else {
                        mail->login = QByteArray::fromBase64(initial);
                        s->write("235 2.7.0 accepted\r\n");
                    }
                } else if (verb == "MAIL") {
                    mail->from = cmd.mid(cmd.indexOf(':') + 1).trimmed();
                    s->write("250 ok\r\n");
                } else if (verb == "RCPT") {
                    mail->to << cmd.mid(cmd.indexOf(':') + 1).trimmed();
                    s->write("250 ok\r\n");
                } else if (verb == "DATA") {
                    *inData = true;
                    s->write("354 go on\r\n");
                } else if (verb == "QUIT") {
                    s->write("221 bye\r\n");
                    s->disconnectFromHost();
                } else {
                    s->write("250 ok\r\n");
                }
            }
        });
    }
};

// HTTP: answers every request with the status given, and keeps each request's target (the path
// and query, as sent).
class LocalHttpServer : public QObject
{
public:
    QList<QByteArray> targets;
    int status = 200;
    QTcpServer server;

    explicit LocalHttpServer(QObject* parent = nullptr) : QObject(parent)
    {
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server.nextPendingConnection())
                serve(s);
        });
    }
    bool start(quint16 port = 0) { return listenLocally(server, port); }

private:
    void serve(QTcpSocket* s)
    {
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        connect(s, &QTcpSocket::readyRead, this, [this, s] {
            const QByteArray request = s->peek(1 << 16);
            if (!request.contains("\r\n\r\n"))
                return;
            s->readAll();
            targets << request.split(' ').value(1);
            const QByteArray body = status == 200 ? "OK" : "NO";
            s->write("HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Length: " +
                     QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
            s->disconnectFromHost();
        });
    }
};
