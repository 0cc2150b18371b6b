#!/usr/bin/env node
// The SMTP server the mail client's tests talk to: npm's smtp-server with
// everything set from the command line. A test tool, not a deliverable.
//
//   node server.js --host 127.0.0.1 --port 0 [--tls --cert FILE --key FILE]
//                  [--methods PLAIN,LOGIN,CRAM-MD5] [--user U --password P]
//                  [--auth-optional] [--banner TEXT] --log FILE
//
// Prints "listening <port>" once it accepts connections. Appends one JSON
// line per event to the log file:
//   {"event":"tls","sni":"name" or null}          each TLS connection
//   {"event":"login","method":"LOGIN","user":"u","accepted":true}
//   {"event":"message","from":"a@b","to":["c@d"],"data":"<base64 of the data>"}
// The data is what the server received after DATA with the dot-stuffing
// undone, byte for byte. Ends on SIGTERM.
'use strict';

const fs = require('fs');
const { SMTPServer } = require('smtp-server');

function parseArguments(argv) {
  const options = { host: '127.0.0.1', port: 0, tls: false, methods: 'PLAIN,LOGIN,CRAM-MD5', authOptional: false };
  for (let i = 0; i < argv.length; ++i) {
    const name = argv[i];
    const value = () => {
      if (i + 1 >= argv.length) throw new Error(`${name} needs a value`);
      return argv[++i];
    };
    switch (name) {
      case '--host': options.host = value(); break;
      case '--port': options.port = Number(value()); break;
      case '--tls': options.tls = true; break;
      case '--cert': options.cert = value(); break;
      case '--key': options.key = value(); break;
      case '--methods': options.methods = value(); break;
      case '--user': options.user = value(); break;
      case '--password': options.password = value(); break;
      case '--auth-optional': options.authOptional = true; break;
      case '--banner': options.banner = value(); break;
      case '--log': options.log = value(); break;
      default: throw new Error(`unknown argument ${name}`);
    }
  }
  if (!options.log) throw new Error('--log is required');
  if (options.tls && !(options.cert && options.key)) throw new Error('--tls needs --cert and --key');
  return options;
}

const options = parseArguments(process.argv.slice(2));
const log = (record) => fs.appendFileSync(options.log, JSON.stringify(record) + '\n');

const server = new SMTPServer({
  secure: options.tls,
  key: options.tls ? fs.readFileSync(options.key) : undefined,
  cert: options.tls ? fs.readFileSync(options.cert) : undefined,
  authMethods: options.methods.split(',').filter(Boolean),
  authOptional: options.authOptional,
  banner: options.banner,
  allowInsecureAuth: true,
  disabledCommands: ['STARTTLS'],
  disableReverseLookup: true,
  logger: false,
  onSecure(socket, session, callback) {
    log({ event: 'tls', sni: session.servername || null });
    callback();
  },
  onAuth(auth, session, callback) {
    const accepted = auth.username === options.user &&
        (auth.method === 'CRAM-MD5' ? auth.validatePassword(options.password) : auth.password === options.password);
    log({ event: 'login', method: auth.method, user: auth.username, accepted });
    if (!accepted) return callback(new Error('Invalid username or password'));
    callback(null, { user: auth.username });
  },
  onData(stream, session, callback) {
    const chunks = [];
    stream.on('data', (chunk) => chunks.push(chunk));
    stream.on('end', () => {
      log({
        event: 'message',
        from: session.envelope.mailFrom ? session.envelope.mailFrom.address : null,
        to: session.envelope.rcptTo.map((r) => r.address),
        data: Buffer.concat(chunks).toString('base64'),
      });
      callback();
    });
  },
});

server.on('error', (error) => process.stderr.write(`smtp-server: ${error.message}\n`));
server.listen(options.port, options.host, () => {
  process.stdout.write(`listening ${server.server.address().port}\n`);
});
process.on('SIGTERM', () => server.close(() => process.exit(0)));
