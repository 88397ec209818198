// Firefox ESR for the page's tests, through puppeteer-core over WebDriver BiDi (Debian has no
// geckodriver): browsers.py sends one JSON command a line and reads one JSON answer a line.
'use strict';
const readline = require('readline');
const puppeteer = require('puppeteer-core');

let browser = null;
let page = null;
let context = null;  // the frame that run, click and type go to; null for the page

const keyNames = {Ctrl: 'Control', Shift: 'Shift', Alt: 'Alt', Enter: 'Enter', Escape: 'Escape',
                  Tab: 'Tab'};

const ops = {
  async open({lang, scale, insecureHost}) {
    browser = await puppeteer.launch({
      browser: 'firefox',
      executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr',
      headless: true,
      args: ['--width=1280', '--height=1024'],
      extraPrefsFirefox: {
        'intl.accept_languages': lang,
        'intl.locale.requested': lang,
        'network.dns.localDomains': insecureHost,
        'dom.events.testing.asyncClipboard': true,
        'dom.events.asyncClipboard.readText': true,
        'layout.css.devPixelsPerPx': String(scale),
      },
    });
    page = (await browser.pages())[0] || await browser.newPage();
    await page.setViewport({width: 1280, height: 1024, deviceScaleFactor: scale});
  },
  async get({url}) {
    context = null;
    await page.goto(url, {waitUntil: 'domcontentloaded', timeout: 60000});
  },
  async run({script, args}) {
    const target = context || page;
    return await target.evaluate((body, values) => new Function(body).apply(null, values),
                                 script, args);
  },
  async click({selector}) {
    await (context || page).click(selector);
  },
  async type({selector, text}) {
    await (context || page).type(selector, text);
  },
  async keys({chord}) {
    const parts = chord.split('+');
    const last = parts.pop();
    for (const held of parts) await page.keyboard.down(keyNames[held]);
    await page.keyboard.press(keyNames[last] || (parts.length ? last.toLowerCase() : last));
    for (const held of parts.reverse()) await page.keyboard.up(keyNames[held]);
  },
  async frame({selector}) {
    if (!selector) {
      context = null;
      return;
    }
    const handle = await page.$(selector);
    context = await handle.contentFrame();
  },
  async shot({path}) {
    await page.screenshot({path});
  },
  async quit() {
    if (browser) await browser.close();
    browser = null;
  },
};

const lines = readline.createInterface({input: process.stdin});
let queue = Promise.resolve();
lines.on('line', (line) => {
  queue = queue.then(async () => {
    const command = JSON.parse(line);
    let answer;
    try {
      const value = await ops[command.op](command);
      answer = {value: value === undefined ? null : value};
    } catch (error) {
      answer = {error: String(error && error.message || error)};
    }
    process.stdout.write(JSON.stringify(answer) + '\n');
    if (command.op === 'quit') process.exit(0);
  });
});
lines.on('close', async () => {
  await queue;
  if (browser) await browser.close().catch(() => {});
  process.exit(0);
});
