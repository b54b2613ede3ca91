# Copies a text file with Windows line ends, whatever the checkout has:
# Notepad before Windows 10 (1809) shows a file with bare LF ends as one long line.
#   cmake -DIN=<file> -DOUT=<file> -P crlf.cmake
file(READ ${IN} text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT} "${text}")
