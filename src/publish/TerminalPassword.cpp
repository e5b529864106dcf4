#include "TerminalPassword.h"

#include <QByteArray>
#include <cstdio>
#include <termios.h>
#include <unistd.h>

std::optional<QString> AskPasswordOnTerminal(const QString& prompt) {
    const bool terminal = isatty(STDIN_FILENO) == 1;
    termios kept{};
    if (terminal) {
        // Echo off before the question: what is typed once it shows is neither shown nor lost.
        tcgetattr(STDIN_FILENO, &kept);
        termios silent = kept;
        silent.c_lflag &= ~tcflag_t(ECHO);
        silent.c_lflag |= ECHONL;
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
        std::fputs(prompt.toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
    }
    // Byte by byte, so that nothing after the line is taken from the input.
    QByteArray line;
    bool ended = false;
    for (;;) {
        char c = 0;
        const ssize_t got = read(STDIN_FILENO, &c, 1);
        if (got <= 0) {
            ended = line.isEmpty();
            break;
        }
        if (c == '\n')
            break;
        line += c;
    }
    if (terminal)
        tcsetattr(STDIN_FILENO, TCSANOW, &kept);
    if (line.endsWith('\r'))
        line.chop(1);
    if (ended)
        return std::nullopt;
    const QString password = QString::fromLocal8Bit(line);
    line.fill('\0');
    return password;
}
