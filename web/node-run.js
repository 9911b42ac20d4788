// Runs the browser build's game under node: `node web/node-run.js SITE_DIR ARGS...`. Used for the
// headless runs (autoplay, scenario files) that need no page; exits with the game's exit code.
'use strict';
const path = require('path');
const site = path.resolve(process.argv[2]);
const args = process.argv.slice(3);
globalThis.Module = {
  arguments: args,
  // The loader would fetch() a file path under node's own fetch, which takes only URLs.
  wasmBinary: require('fs').readFileSync(path.join(site, 'truckyard.wasm')),
  locateFile: (name) => path.join(site, name),
  print: (t) => process.stdout.write(t + '\n'),
  printErr: (t) => process.stderr.write(t + '\n'),
  onRuntimeInitialized: () => Module.callMain(args),
  onExit: (code) => process.exit(code),
  // The host's files under /host, and the program started in the host's working directory, so
  // paths on the command line mean what they mean to the shell.
  preRun: [() => {
    Module.FS.mkdir('/host');
    Module.FS.mount(Module.NODEFS, { root: '/' }, '/host');
    Module.FS.chdir('/host' + process.cwd());
  }],
};
// Run as a script of the global scope, as a page runs it, so it finds the Module set above (a
// required file's own `var Module` would hide it).
globalThis.require = require;
globalThis.__dirname = site;
const file = path.join(site, 'truckyard.js');
require('vm').runInThisContext(require('fs').readFileSync(file, 'utf8'), { filename: file });
