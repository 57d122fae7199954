// Sends DMX frames to 127.0.0.1 with one of the outside sender libraries, for the Engine/DMX
// tests. The libraries come from NODE_PATH (scripts/setup installs them).
//   node send-dmx.js dmxnet '{"port":P,"listen":L,"portAddress":A,"frames":[{"values":[...]}]}'
//   node send-dmx.js sacn   '{"port":P,"universe":U,"frames":[{"values":[...],"priority":100}]}'
//   node send-dmx.js e131   '{"port":P,"universe":U,"frames":[{"values":[...],"priority":100,"terminated":false}]}'
// Frames are sent in order, a few milliseconds apart; the process exits once the last is out.
// With "repeatUntilStopped": true (sacn, e131) the last frame is sent again every 100 ms until the
// process gets SIGTERM (at most 60 s); e131 then says goodbye with stream-terminated packets.
'use strict';

const [library, optionsText] = process.argv.slice(2);
const options = JSON.parse(optionsText);
const pause = (milliseconds = 5) => new Promise((resolve) => setTimeout(resolve, milliseconds));
let stopped = false;
process.on('SIGTERM', () => { stopped = true; });
const giveUp = Date.now() + 60000;

// Sends each frame once, then, when asked, the last again until stopped.
async function sendFrames(sendFrame) {
  for (const frame of options.frames) {
    await sendFrame(frame);
    await pause();
  }
  while (options.repeatUntilStopped && !stopped && Date.now() < giveUp) {
    await sendFrame(options.frames[options.frames.length - 1]);
    await pause(100);
  }
}

async function sendWithDmxnet() {
  const dmxlib = require('dmxnet');
  // Only the loopback interface, so that the library's announcements stay on this machine.
  const dmxnet = new dmxlib.dmxnet({ listen: options.listen, hosts: ['127.0.0.1'], log: { level: 'error' } });
  const sender = dmxnet.newSender({
    ip: '127.0.0.1',
    port: options.port,
    net: options.portAddress >> 8,
    subnet: (options.portAddress >> 4) & 0x0f,
    universe: options.portAddress & 0x0f,
    base_refresh_interval: 60000,
  });
  for (const frame of options.frames) {
    await pause();
    frame.values.forEach((value, channel) => sender.prepChannel(channel, value));
    sender.transmit();
  }
  await pause();
}

async function sendWithSacn() {
  const { Sender } = require('sacn');
  const sender = new Sender({ universe: options.universe, port: options.port, useUnicastDestination: '127.0.0.1' });
  await sendFrames(async (frame) => {
    const payload = {};
    frame.values.forEach((value, channel) => { payload[channel + 1] = value; });
    await sender.send({ payload, priority: frame.priority, sourceName: 'sacn test sender', useRawDmxValues: true });
  });
  sender.close();
}

async function sendWithE131() {
  const e131 = require('e131');
  const client = new e131.Client('127.0.0.1', options.port);
  let sequence = 0;
  const sendFrame = async (frame) => {
    // Each frame carries exactly its values: short frames stay short.
    const packet = client.createPacket(frame.values.length);
    // One source across the frames: the same component identifier in each.
    packet.setCID(Buffer.from('e131-test-sender'));
    packet.setSourceName('e131 test sender');
    packet.setUniverse(options.universe);
    packet.setPriority(frame.priority);
    packet.setOption(packet.Options.TERMINATED, frame.terminated === true);
    packet.setSequenceNumber(sequence);
    sequence = (sequence + 1) % 256;
    const slots = packet.getSlotsData();
    frame.values.forEach((value, channel) => { slots[channel] = value; });
    await new Promise((resolve) => client.send(packet, resolve));
  };
  await sendFrames(sendFrame);
  if (options.repeatUntilStopped) {
    const last = options.frames[options.frames.length - 1];
    for (let goodbye = 0; goodbye < 3; ++goodbye) {
      await sendFrame(Object.assign({}, last, { terminated: true }));
    }
  }
}

const senders = { dmxnet: sendWithDmxnet, sacn: sendWithSacn, e131: sendWithE131 };
if (!senders[library]) {
  console.error(`unknown sender library '${library}'`);
  process.exit(2);
}
senders[library]().then(() => process.exit(0), (error) => {
  console.error(error);
  process.exit(1);
});
