#!/usr/bin/env python3
"""Turns the Guide section of README.md into the pages of menu.chm.

  tools/guide_html.py README.md OUTPUT-FOLDER

writes index.html and toc.hhc: one guide for the README and the help file.
Only what the Guide uses is understood: ### headings, paragraphs, `code`
and **bold**.
"""
import html
import re
import sys
from pathlib import Path

BEGIN = '<!-- guide:'
END = '<!-- end of guide -->'


def inline(text):
    text = html.escape(text, quote=False)
    text = re.sub(r'`([^`]+)`', r'<code>\1</code>', text)
    return re.sub(r'\*\*([^*]+)\*\*', r'<b>\1</b>', text)


def guide_lines(readme):
    text = readme.read_text(encoding='utf-8')
    start, end = text.find(BEGIN), text.find(END)
    if start < 0 or end < start:
        sys.exit(f'{readme}: no guide between "{BEGIN}" and "{END}"')
    return text[start:end].splitlines()[1:]


def main():
    if len(sys.argv) != 3:
        sys.exit('usage: guide_html.py README.md OUTPUT-FOLDER')
    lines = guide_lines(Path(sys.argv[1]))
    out = Path(sys.argv[2])
    body, toc, paragraph = [], [], []

    def flush():
        if paragraph:
            body.append('<p>' + inline(' '.join(paragraph)) + '</p>')
            paragraph.clear()

    for line in lines:
        if line.startswith('## '):
            continue  # the section's own title: the page has its own
        if line.startswith('### '):
            flush()
            title = line[4:].strip()
            anchor = re.sub(r'[^a-z0-9]+', '-', title.lower()).strip('-')
            body.append(f'<h2><a name="{anchor}">{html.escape(title)}</a></h2>')
            toc.append((title, anchor))
        elif line.strip():
            paragraph.append(line.strip())
        else:
            flush()
    flush()

    page = ['<html>', '<head><title>CD Menu Toolkit guide</title></head>', '<body>',
            '<h1>CD Menu Toolkit</h1>', *body, '</body>', '</html>', '']
    # The help compiler reads these files in the ANSI code page.
    (out / 'index.html').write_text('\n'.join(page), encoding='cp1252')
    entries = [f'<LI><OBJECT type="text/sitemap"><param name="Name" value="{html.escape(t)}">'
               f'<param name="Local" value="index.html#{a}"></OBJECT>' for t, a in toc]
    (out / 'toc.hhc').write_text('\n'.join(['<!DOCTYPE HTML PUBLIC "-//IETF//DTD HTML//EN">', '<HTML><BODY>', '<UL>',
                                            *entries, '</UL>', '</BODY></HTML>', '']), encoding='cp1252')


if __name__ == '__main__':
    main()
